/*
 * Fills the promotion popup from the current Rv_PushMoreGames and opens it, or leaves it as it is
 * when there is no promotion or its link holds no "http".
 */
#include "services/PopupPush.h"

#include "services/Rv_PushMoreGames.h"

namespace Vorlicket {

void PopupPush::_Init() {
    Rv_PushMoreGames* promo = Rv_PushMoreGames::current.Get();
    if (!promo || promo->linkPush.find("http") == std::string::npos) return;
    promo->CreateIconPush(imgIconPush.Get());
    if (engine::Text* name = txtNameGame.Get()) name->text = promo->nameGame;
    Open();
}

void PopupPush::_OnClickDownloadGame() {
    if (Rv_PushMoreGames* promo = Rv_PushMoreGames::current.Get()) promo->OnDownloadedGame();
    Close();
}

}  // namespace Vorlicket

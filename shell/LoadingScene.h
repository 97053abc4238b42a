#pragma once
// The loading scene (kLoadingScene): the title, a spinner and the bar that fills while the main
// screen loads, and the objects that live for the whole run: the transport, which starts the
// server conversation, and push messaging.
#include "engine/core/Engine.h"
#include "net/ServerSettings.h"

namespace Vorlicket {

// `server`: where the server conversation that starts at launch goes ("" addresses: offline).
void BuildLoadingScene(engine::Engine& engine, const TzNetWork::ServerSettings& server);

}  // namespace Vorlicket

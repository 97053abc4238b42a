#pragma once
// A popup: opened shows its object, closed hides it.
#include "engine/core/Engine.h"

namespace Vorlicket {

class PopupBase : public engine::Component {
public:
    bool isOpened = false;
    virtual void Open() {
        isOpened = true;
        object().SetActive(true);
    }
    virtual void Close() {
        isOpened = false;
        object().SetActive(false);
    }
};

}  // namespace Vorlicket

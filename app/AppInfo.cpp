#include "app/AppInfo.h"

#include "shell/ReferenceSize.h"

namespace app {

const AppInfo& GameInfo() {
    static const AppInfo info{
        .title = "Missing Line",
        .loggerName = "missingline",
        // Where every player's progress already is: a new name would lose it.
        .dataFolderName = "missingline",
        .packageId = "com.studio.missingline",
        .versionText = "1.1",
        .referenceWidth = Vorlicket::kReferenceWidth,
        .referenceHeight = Vorlicket::kReferenceHeight,
    };
    return info;
}

}  // namespace app

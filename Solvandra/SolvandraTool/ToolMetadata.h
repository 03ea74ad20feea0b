#pragma once

#include "SolvandraTool/ToolType.h"
#include "keyboard/KeyCombo.h"

#include <QString>

namespace solvandra {

// What the application knows of a tool without opening one.
struct ToolMetadata {
    QString title;
    QString shortTitle; // two letters, where a full title does not fit
    QString icon; // image resource name, "lens-tool" and so on
    int maxInstanceCount = 1;
    KeyCombo shortcut; // the tool's menu key equivalent

    // The catalogue entry of a tool; every tool type has one.
    static const ToolMetadata& of(ToolType type);
};

} // namespace solvandra

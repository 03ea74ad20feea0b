#pragma once

#include "SolvandraTool/SolvandraTool.h"
#include "SolvandraTool/ToolShortcuts.h"
#include "SolvandraTool/ToolType.h"

#include <QUuid>

#include <map>
#include <memory>

namespace solvandra {

// The class of a tool type: how to make an instance, the reset of its stored settings, and its
// keyboard side for the lists of every tool's keys.
struct ToolClass {
    std::unique_ptr<SolvandraTool> (*make)(QUuid id);
    void (*resetSettings)();
    ToolShortcuts shortcuts;
};

// Every tool type's class; built once, never changed.
const std::map<ToolType, ToolClass>& toolClasses();

} // namespace solvandra

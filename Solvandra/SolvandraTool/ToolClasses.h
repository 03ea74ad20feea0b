#pragma once

#include "SolvandraTool/SolvandraTool.h"
#include "SolvandraTool/ToolType.h"

#include <QUuid>

#include <map>
#include <memory>

namespace solvandra {

// The class of a tool type: how to make an instance, and the reset of its stored settings.
struct ToolClass {
    std::unique_ptr<SolvandraTool> (*make)(QUuid id);
    void (*resetSettings)();
};

// Every tool type's class; built once, never changed.
const std::map<ToolType, ToolClass>& toolClasses();

} // namespace solvandra

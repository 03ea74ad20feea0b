#pragma once

#include "SolvandraTool/ToolType.h"

#include <QUuid>

#include <memory>
#include <vector>

namespace solvandra {

class FloatingWindow;

// One open tool instance, as the toolbox and the quit sequence see it.
class SolvandraTool {
public:
    using WindowList = std::vector<std::shared_ptr<FloatingWindow>>;

    virtual ~SolvandraTool() = default;

    virtual ToolType type() const = 0;
    virtual QUuid id() const = 0;
    // Whether one of the instance's windows has the keyboard focus; written by the toolbox.
    virtual bool isActive() const = 0;
    virtual void setActive(bool active) = 0;
    // Empty until opened and after closing.
    virtual const WindowList& windows() const = 0;

    // Creates and shows the windows.
    virtual void open() = 0;
    // Saves, releases resources and closes the windows.
    virtual void close() = 0;
    // Restores the default settings, saves them and tells the user.
    virtual void reset() = 0;
    virtual void save() = 0;
};

} // namespace solvandra

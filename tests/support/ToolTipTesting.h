#pragma once

// What a control's tooltip says, read as the user would see it.
#include "common/ToolTip.h"
#include "common/ToolTipWindow.h"

#include <QLabel>
#include <QString>
#include <QWidget>

namespace solvandra::test {

// Shows the control's tooltip, reads its text and hides it again; empty when the control has no
// tooltip or it does not show.
inline QString toolTipText(QWidget* control)
{
    for (QObject* child : control->children()) {
        if (auto* modifier = dynamic_cast<TooltipModifier*>(child)) {
            modifier->showToolTip();
            if (!ToolTip::isShown())
                return {};
            const auto* label = ToolTip::window().contentView()->findChild<QLabel*>();
            const QString text = label ? label->text() : QString();
            ToolTip::hide();
            // Gone for good: a tooltip window left on screen would keep the focus from others.
            ToolTip::window().hide();
            return text;
        }
    }
    return {};
}

} // namespace solvandra::test

#pragma once

// What a control's tooltip says, read as the user would see it.
#include "common/ToolTip.h"
#include "common/ToolTipWindow.h"

#include <QLabel>
#include <QString>
#include <QWidget>

namespace solvandra::test {

// The text of the tooltip that shows now; empty when there is none.
inline QString shownToolTipText()
{
    QWidget* content = ToolTip::window().contentView();
    if (!content)
        return {};
    if (auto* text = qobject_cast<QLabel*>(content))
        return text->text();
    const auto* label = content->findChild<QLabel*>();
    return label ? label->text() : QString();
}

// Shows the control's tooltip, reads its text and hides it again; empty when the control has no
// tooltip or it does not show.
inline QString toolTipText(QWidget* control)
{
    for (QObject* child : control->children()) {
        if (auto* modifier = dynamic_cast<TooltipModifier*>(child)) {
            modifier->showToolTip();
            if (!ToolTip::isShown())
                return {};
            const QString text = shownToolTipText();
            ToolTip::hide();
            // Gone for good: a tooltip window left on screen would keep the focus from others.
            ToolTip::window().hide();
            return text;
        }
    }
    return {};
}

} // namespace solvandra::test

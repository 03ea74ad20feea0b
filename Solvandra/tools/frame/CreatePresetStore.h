#pragma once

#include "base/Published.h"

#include <QString>

#include <vector>

namespace solvandra {

// The state of the save-preset dialog: the name being typed and whether it may be saved.
class CreatePresetStore {
public:
    CreatePresetStore();
    ~CreatePresetStore();
    CreatePresetStore(const CreatePresetStore&) = delete;
    CreatePresetStore& operator=(const CreatePresetStore&) = delete;

    ObjectWillChange objectWillChange;
    // Follows name on every change: true when something is left once trimmed.
    Published<bool> isNameValid{false, &objectWillChange};
    Published<QString> name{QString(), &objectWillChange};

    // The name without the spaces (every Unicode space separator) and horizontal tabs at either
    // end; line breaks stay.
    static QString trimmed(const QString& name);
    static bool isValid(const QString& name) { return !trimmed(name).isEmpty(); }

private:
    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra

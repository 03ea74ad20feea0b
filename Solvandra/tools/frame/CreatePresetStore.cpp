/*
 * Keeps the preset name's validity flag in step with the name through a subscription, and trims
 * blank characters from both ends of a name.
 */
#include "tools/frame/CreatePresetStore.h"

#include "base/Diagnostics.h"

namespace solvandra {

namespace {

// A horizontal tab, or any character in the Unicode space-separator category, counts as blank;
// line feeds and other line breaks do not.
bool isBlank(QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; }

} // namespace

CreatePresetStore::CreatePresetStore()
{
    // The name arrives before the store holds it: validate the delivered value.
    subscriptions_.push_back(name.sink([this](const QString& value) { isNameValid = isValid(value); }));
}

CreatePresetStore::~CreatePresetStore()
{
    subscriptions_.clear();
    printDeinit(typeid(*this));
}

QString CreatePresetStore::trimmed(const QString& name)
{
    // Two indices close in from either end, so "  a\t" gives "a", and an all-blank name ends with
    // start equal to end and yields an empty string.
    qsizetype start = 0;
    qsizetype end = name.size();
    while (start < end && isBlank(name[start]))
        ++start;
    while (end > start && isBlank(name[end - 1]))
        --end;
    return name.mid(start, end - start);
}

} // namespace solvandra

#pragma once

#include "base/UserDefaults.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace solvandra {

// How a value of type T sits in the user-defaults database. Booleans, texts, integers,
// floating-point numbers, dates and data are stored natively; every other type as the JSON text
// of the one-element array [value] with its first and last character removed: ["lens"] for a
// list, "horizontal" (with its quotes) for an enumeration, [400,300] for a size. decode() gives
// nothing for a value it can't read.
//
// The JSON coding is defined in base/DefaultsJson.h, away from the many files that only read
// and write keys. The file that declares a key of such a type includes it and instantiates the
// coding once for the type:
//
//   template struct DefaultsCoding<PaletteLayoutType>;
template <class T, class Enable = void> struct DefaultsCoding {
    static QVariant encode(const T& value);
    static std::optional<T> decode(const QVariant& stored);
};

template <> struct DefaultsCoding<bool> {
    static QVariant encode(bool value) { return value; }
    static std::optional<bool> decode(const QVariant& stored)
    {
        if (stored.typeId() == QMetaType::Bool)
            return stored.toBool();
        const QString text = stored.toString().trimmed().toLower();
        if (text == "true" || text == "1")
            return true;
        if (text == "false" || text == "0")
            return false;
        return std::nullopt;
    }
};

template <class T> struct DefaultsCoding<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static QVariant encode(T value) { return QVariant::fromValue(static_cast<qlonglong>(value)); }
    static std::optional<T> decode(const QVariant& stored)
    {
        bool ok = false;
        const qlonglong value = stored.toString().trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        if (value < static_cast<qlonglong>(std::numeric_limits<T>::min())
            || (value > 0
                && static_cast<unsigned long long>(value)
                    > static_cast<unsigned long long>(std::numeric_limits<T>::max())))
            return std::nullopt;
        return static_cast<T>(value);
    }
};

template <class T> struct DefaultsCoding<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static QVariant encode(T value) { return static_cast<double>(value); }
    static std::optional<T> decode(const QVariant& stored)
    {
        bool ok = false;
        const double value = stored.toString().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
        return static_cast<T>(value);
    }
};

template <> struct DefaultsCoding<QString> {
    static QVariant encode(const QString& value) { return value; }
    static std::optional<QString> decode(const QVariant& stored)
    {
        if (stored.typeId() == QMetaType::QStringList)
            return stored.toStringList().join(",");
        if (stored.typeId() != QMetaType::QString)
            return std::nullopt;
        return stored.toString();
    }
};

template <> struct DefaultsCoding<std::string> {
    static QVariant encode(const std::string& value) { return QString::fromStdString(value); }
    static std::optional<std::string> decode(const QVariant& stored)
    {
        auto text = DefaultsCoding<QString>::decode(stored);
        if (!text)
            return std::nullopt;
        return text->toStdString();
    }
};

template <> struct DefaultsCoding<QDateTime> {
    static QVariant encode(const QDateTime& value) { return value; }
    static std::optional<QDateTime> decode(const QVariant& stored)
    {
        QDateTime date = stored.typeId() == QMetaType::QDateTime
            ? stored.toDateTime()
            : QDateTime::fromString(stored.toString(), Qt::ISODateWithMs);
        if (!date.isValid())
            return std::nullopt;
        return date;
    }
};

template <> struct DefaultsCoding<QByteArray> {
    static QVariant encode(const QByteArray& value) { return value; }
    static std::optional<QByteArray> decode(const QVariant& stored)
    {
        if (stored.typeId() == QMetaType::QByteArray)
            return stored.toByteArray();
        return std::nullopt;
    }
};

template <class T> struct IsOptional : std::false_type {
};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {
};

// A typed setting key: a name and a default, declared once. The default is only registered,
// never written; reading gives the stored value, or the default when nothing readable is stored.
// For an optional value type, writing an empty optional removes the entry.
template <class T> class DefaultsKey {
public:
    DefaultsKey(QString name, T defaultValue) : name_(std::move(name)), default_(std::move(defaultValue)) {}

    const QString& name() const { return name_; }
    const T& defaultValue() const { return default_; }

    T read() const
    {
        const auto stored = UserDefaults::standard().object(name_);
        if (!stored)
            return default_;
        if constexpr (IsOptional<T>::value) {
            auto value = DefaultsCoding<typename T::value_type>::decode(*stored);
            return value ? T(std::move(*value)) : default_;
        } else {
            auto value = DefaultsCoding<T>::decode(*stored);
            return value ? std::move(*value) : default_;
        }
    }

    void write(const T& value) const
    {
        if constexpr (IsOptional<T>::value) {
            if (!value) {
                UserDefaults::standard().remove(name_);
                return;
            }
            UserDefaults::standard().set(name_, DefaultsCoding<typename T::value_type>::encode(*value));
        } else {
            UserDefaults::standard().set(name_, DefaultsCoding<T>::encode(value));
        }
    }

    // Writes the default itself, as the stores' resetSettings() do.
    void writeDefault() const { write(default_); }

private:
    QString name_;
    T default_;
};

} // namespace solvandra

/*
 * Keeps two on/off choices in one QSettings object and holds no copy of its own, so a getter sees
 * what a setter has just stored. A key that was never written reads as false.
 */
#include "forms/Preferences.h"

#include "forms/ApplicationTitle.h"

namespace tarvik {

namespace {

// A saved choice is found by its key alone, so renaming a key makes the choice stored under the
// old name read as off.
constexpr char kDrillWeakHands[] = "drill/weakHands";
constexpr char kNumberRowAnswers[] = "keys/numberRowAnswers";

} // namespace

Preferences::Preferences()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(ApplicationTitle),
                 QString::fromLatin1(ApplicationTitle))
{
}

bool Preferences::DrillWeakHands() const
{
    return m_settings.value(QLatin1String(kDrillWeakHands), false).toBool();
}

void Preferences::SetDrillWeakHands(bool on)
{
    m_settings.setValue(QLatin1String(kDrillWeakHands), on);
}

bool Preferences::NumberRowAnswers() const
{
    return m_settings.value(QLatin1String(kNumberRowAnswers), false).toBool();
}

void Preferences::SetNumberRowAnswers(bool on)
{
    m_settings.setValue(QLatin1String(kNumberRowAnswers), on);
}

} // namespace tarvik

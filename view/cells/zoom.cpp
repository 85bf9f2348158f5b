/*
 * Steps, rounds and stores the zoom percentage. Set does not check its argument: the value stays
 * on a step within the bounds because Step, FromStored and kNormal yield nothing else.
 */
#include "view/cells/zoom.h"

#include "framework/settingsstore.h"
#include "view/viewsettings.h"

#include <QString>

#include <algorithm>

namespace {

constexpr int kWheelNotch = 120;

} // namespace

QString CZoom::PaneText(int percent)
{
    return QString::number(percent) + QLatin1Char('%');
}

QStringList CZoom::PaneTexts()
{
    QStringList texts;
    for (int percent = kSmallest; percent <= kLargest; percent += kStep)
        texts.append(PaneText(percent));
    return texts;
}

bool CZoom::Step(int steps)
{
    // Clamped in steps first, so that a huge count cannot overflow.
    const int room = steps > 0 ? (kLargest - m_percent) / kStep : (m_percent - kSmallest) / kStep;
    // At 375 percent there is room for one step, so a request for 3 ends at 400.
    const int taken = std::clamp(steps, -room, room);
    return Set(m_percent + taken * kStep);
}

int CZoom::WheelSteps(int angleDelta)
{
    // A turn the other way forgets what was left of the last one.
    if ((angleDelta > 0 && m_wheelRest < 0) || (angleDelta < 0 && m_wheelRest > 0))
        m_wheelRest = 0;
    m_wheelRest = std::clamp(m_wheelRest + angleDelta, -100 * kWheelNotch, 100 * kWheelNotch);
    const int steps = m_wheelRest / kWheelNotch;
    // Only whole notches are taken off: three turns of 50 give 0, 0 and 1 steps and leave 30.
    m_wheelRest -= steps * kWheelNotch;
    return steps;
}

int CZoom::FromStored(int stored)
{
    if (stored <= 0)
        return kNormal;
    const int clamped = std::clamp(stored, kSmallest, kLargest);
    // Half a step is added before dividing, counted from the smallest zoom: 110 gives (60 + 12) /
    // 25 = 2 steps, so 100, while 113 gives 3 steps, so 125.
    return kSmallest + (clamped - kSmallest + kStep / 2) / kStep * kStep;
}

void CZoom::Load()
{
    m_percent = FromStored(CSettingsStore::GetProfileInt(settingskeys::kView, settingskeys::kZoom, kNormal));
}

void CZoom::Save() const
{
    CSettingsStore::WriteProfileInt(settingskeys::kView, settingskeys::kZoom, m_percent);
}

bool CZoom::Set(int percent)
{
    if (percent == m_percent)
        return false;
    m_percent = percent;
    return true;
}

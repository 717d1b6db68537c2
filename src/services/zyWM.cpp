#include "zyWM.h"

#include "REG_Utils.h"
#include "Utils.h"
#include "zyUP.h"

#include <limits>

std::unique_ptr<TzyWMs> WMs;

namespace {
constexpr auto CU = platform::RootKey::CurrentUser;

// A record's integer values as they are stored, in that order: one outside
// its range is taken for its reset value.
struct StoredValue {
    const char* name;
    int reset, low, high;
    int (TzyWM::*get)() const;
    void (TzyWM::*set)(int);
};
constexpr int kNoLimit = std::numeric_limits<int>::max();
constexpr StoredValue kStoredValues[] = {
    {"Left", -1, -1, kNoLimit, &TzyWM::Left, &TzyWM::SetLeft},
    {"Top", -1, -1, kNoLimit, &TzyWM::Top, &TzyWM::SetTop},
    {"Height", -1, -1, kNoLimit, &TzyWM::Height, &TzyWM::SetHeight},
    {"Width", -1, -1, kNoLimit, &TzyWM::Width, &TzyWM::SetWidth},
    {"WindowSize", 0, 0, 1, &TzyWM::WindowSize, &TzyWM::SetWindowSize},
    {"Scale", 0, 0, kNoLimit, &TzyWM::Scale, &TzyWM::SetScale},
    // Added later: an older record has none, and keeps its meaning.
    {"ClientWidth", -1, -1, kNoLimit, &TzyWM::ClientWidth, &TzyWM::SetClientWidth},
    {"ClientHeight", -1, -1, kNoLimit, &TzyWM::ClientHeight, &TzyWM::SetClientHeight},
};
} // namespace

QSize WMDefaultSize(int index)
{
    switch (index) {
    case wmMain: return {620, 610};
    case wmBrowseFld:
    case wmBrowseVal:
    case wmBrowseWS: return {480, 360};
    case wmCfgErr: return {400, 360};
    case wmSummary: return {800, 600};
    default: return {};
    }
}

// ---- TzyWM ----

TzyWM::TzyWM()
{
    Reset();
}

void TzyWM::Reset()
{
    m_Left = m_Top = m_Height = m_Width = -1;
    m_WindowSize = m_Scale = 0;
    m_ClientWidth = m_ClientHeight = -1;
    m_WasMaximised = m_FormPositionReset = false;
}

void TzyWM::SetLeft(int v) { m_Left = v; }
void TzyWM::SetTop(int v) { m_Top = v; }
void TzyWM::SetHeight(int v) { m_Height = v; }
void TzyWM::SetWidth(int v) { m_Width = v; }
void TzyWM::SetWasMaximised(bool v) { m_WasMaximised = v; }
void TzyWM::SetFormPositionReset(bool v) { m_FormPositionReset = v; }
void TzyWM::SetDefaultHeight(int v) { m_DefaultHeight = v; }
void TzyWM::SetDefaultWidth(int v) { m_DefaultWidth = v; }
void TzyWM::SetWindowSize(int v) { m_WindowSize = v; }
void TzyWM::SetScale(int v) { m_Scale = v; }
void TzyWM::SetClientWidth(int v) { m_ClientWidth = v; }
void TzyWM::SetClientHeight(int v) { m_ClientHeight = v; }

FormPlaceRule::Record TzyWM::Figures() const
{
    FormPlaceRule::Record r;
    r.frameScreen = QRect(m_Left, m_Top, m_Width, m_Height);
    // Stored, a corner of -1 (below 0, repaired to -1) has meant none since
    // the first version; a form's frame is kept on a work area, which the X
    // server never has left of or above 0.
    r.unplaced = m_Left < 0 || m_Top < 0;
    r.scale = m_Scale;
    // Kept only with a scale to count it at, and with both lengths.
    if (m_Scale > 0 && m_ClientWidth > 0 && m_ClientHeight > 0)
        r.clientLogical = QSize(m_ClientWidth, m_ClientHeight);
    r.maximised = m_WindowSize == 1;
    r.positionReset = m_FormPositionReset;
    r.defaultFrameScreen = QSize(m_DefaultWidth, m_DefaultHeight);
    return r;
}

FormPlaceRule::Decision TzyWM::ApplyToForm(const QList<FormPlaceRule::Screen>& screens,
                                           const FormPlaceRule::Form& form)
{
    const FormPlaceRule::Decision d = FormPlaceRule::Decide(Figures(), screens, form);
    if (d.isValid() && m_FormPositionReset) {
        m_Left = m_Top = -1;
        m_FormPositionReset = false;
    }
    return d;
}

void TzyWM::ReadFromForm(const QRect& normalFrame, FormState state, const std::optional<QMargins>& thickness,
                         const QSize& minimumLogical, bool captureSize, const QList<FormPlaceRule::Screen>& screens)
{
    if (screens.isEmpty())
        return;
    const FormPlaceRule::Record r = FormPlaceRule::Capture(normalFrame, thickness, false, screens, minimumLogical);
    SetLeft(r.frameScreen.left());
    SetTop(r.frameScreen.top());
    if (!captureSize)
        return;
    SetWidth(r.frameScreen.width());
    SetHeight(r.frameScreen.height());
    SetScale(r.scale);
    SetClientWidth(r.clientLogical.isValid() ? r.clientLogical.width() : -1);
    SetClientHeight(r.clientLogical.isValid() ? r.clientLogical.height() : -1);
    const bool maximised = state == FormState::Maximised
        || (state == FormState::Minimised && m_WasMaximised);
    SetWindowSize(maximised ? 1 : 0);
}

FormPlacement TzyWM::ResetForm(const QSize& currentSize, bool resetSize, const QList<FormPlaceRule::Screen>& screens)
{
    if (screens.isEmpty())
        return {};
    if (resetSize) {
        SetWindowSize(0);
        // The defaults are the primary's pixels, where the form is centred.
        SetScale(0);
        SetClientWidth(-1);
        SetClientHeight(-1);
        SetHeight(m_DefaultHeight);
        SetWidth(m_DefaultWidth);
    }
    // Centred on the primary, whichever monitor the form was on, at the
    // size it has (or its default), as the rule centres a reset record.
    FormPlaceRule::Record r = Figures();
    r.frameScreen.setSize(resetSize ? QSize(m_DefaultWidth, m_DefaultHeight) : currentSize);
    r.scale = 0;
    r.positionReset = true;
    FormPlacement p;
    p.bounds = FormPlaceRule::Decide(r, screens, FormPlaceRule::Form()).frameScreen;
    SetLeft(p.bounds.left());
    SetTop(p.bounds.top());
    SetFormPositionReset(true);
    return p;
}

// ---- TzyWMs ----

TzyWMs::TzyWMs()
    : RegKey(QStringLiteral("Software\\Kelvane\\Tarvo ZOL Lumo\\WMs"))
{
    m_items.push_back(std::make_unique<TzyWM>());
}

int TzyWMs::Add()
{
    m_items.push_back(std::make_unique<TzyWM>());
    return HighIndex();
}

TzyWM& TzyWMs::getItems(int index)
{
    if (Utils::CheckIndex(index, 0, HighIndex(), QStringLiteral("WM.getItems")))
        index = 0;
    return *m_items[size_t(index)];
}

QString TzyWMs::ItemKey(int index) const
{
    return RegKey + QStringLiteral("\\WM_") + QString::number(index);
}

void TzyWMs::Validate()
{
    for (int n = 1; n <= HighIndex(); ++n) {
        TzyWM& wm = *m_items[size_t(n)];
        for (const StoredValue& v : kStoredValues)
            if (const int x = (wm.*v.get)(); x < v.low || x > v.high)
                (wm.*v.set)(v.reset);
    }
}

bool TzyWMs::Load()
{
    Utils::RegistryLoadErrors errors;
    for (int n = 1; n <= HighIndex(); ++n) {
        TzyWM& wm = *m_items[size_t(n)];
        const QString key = ItemKey(n);
        // A value that cannot be read keeps its reset value; the rest go on.
        for (const StoredValue& v : kStoredValues) {
            int x = v.reset;
            errors.attempt([&] { x = REG_Utils::ReadInteger(CU, key, QLatin1String(v.name), v.reset); });
            (wm.*v.set)(x);
        }
        bool reset = false;
        errors.attempt([&] { reset = REG_Utils::ReadBool(CU, key, QStringLiteral("FormPositionReset"), false); });
        wm.SetFormPositionReset(reset);
    }
    return errors.report();
}

void TzyWMs::writeItem(int index)
{
    const TzyWM& wm = *m_items[size_t(index)];
    const QString key = ItemKey(index);
    for (const StoredValue& v : kStoredValues)
        REG_Utils::WriteInteger(CU, key, QLatin1String(v.name), (wm.*v.get)());
    REG_Utils::WriteBool(CU, key, QStringLiteral("FormPositionReset"), wm.FormPositionReset());
}

bool TzyWMs::SaveAll()
{
    return Utils::SaveRegistryValues([this] {
        for (int n = 1; n <= HighIndex(); ++n)
            writeItem(n);
    });
}

bool TzyWMs::SaveItem(int index)
{
    // Slot 0 is no form's record; an index outside the records is a fault.
    if (Utils::CheckIndex(index, 1, HighIndex(), QStringLiteral("WM.SaveItem")))
        return false;
    return Utils::SaveRegistryValues([this, index] { writeItem(index); });
}

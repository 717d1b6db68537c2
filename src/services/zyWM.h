#pragma once
// The placement records of the six resizable forms: normal bounds and
// maximised state, kept per user between runs. The records hold plain
// figures; the placement rule decides from them (FormPlaceRule): the monitor
// a frame stands on is told over the monitors' whole rectangles, and the
// frame is kept within that monitor's work area; a form with no bounds of
// its own is centred on its owner's monitor (the primary's for a form of no
// owner); each form applies the result to itself.
#include "FormPlaceRule.h"

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

// Record numbers of the forms.
enum WMsIndex {
    wmMain = 1,       // UF_Main
    wmBrowseFld = 2,  // UF_BrowseFld
    wmBrowseVal = 3,  // UF_BrowseVal
    wmBrowseWS = 4,   // UF_BrowseWS
    wmCfgErr = 5,     // UF_CfgErr
    wmSummary = 6,    // UF_Summary
    wmCount = 6
};

// The default width x height a form gives its record when it is created.
QSize WMDefaultSize(int index);

// Where a form is to go: its normal bounds and whether it is maximised (the
// state counts only where the size is applied or reset; otherwise the form
// keeps its state).
struct FormPlacement {
    QRect bounds;
    bool maximised = false;
};

// The window state a form reports when its placement is read.
enum class FormState { Normal, Maximised, Minimised };

class TzyWM {
public:
    TzyWM();
    void Reset();

    int Left() const { return m_Left; }
    int Top() const { return m_Top; }
    int Height() const { return m_Height; }
    int Width() const { return m_Width; }
    int WindowSize() const { return m_WindowSize; }
    // The scale the size was taken at: the screen pixels to 100 of the
    // program's pixels on the monitor the bounds stood on (100 for one to
    // one); 0 where not known (a record of an older version, or reset),
    // which reads as the scale of the monitor the bounds stand on now.
    int Scale() const { return m_Scale; }
    // The client area's size in the program's (logical) pixels at Scale,
    // kept beside the frame so that a size carried to another scale rests
    // on no frame thickness; -1 where not known (an older record).
    int ClientWidth() const { return m_ClientWidth; }
    int ClientHeight() const { return m_ClientHeight; }
    bool WasMaximised() const { return m_WasMaximised; }
    bool FormPositionReset() const { return m_FormPositionReset; }
    int DefaultHeight() const { return m_DefaultHeight; }
    int DefaultWidth() const { return m_DefaultWidth; }

    void SetLeft(int v);
    void SetTop(int v);
    void SetHeight(int v);
    void SetWidth(int v);
    // A stored size other than 0 and 1 is first made 0.
    void SetWindowSize(int v);
    void SetScale(int v);
    void SetClientWidth(int v);
    void SetClientHeight(int v);
    void SetWasMaximised(bool v);
    void SetFormPositionReset(bool v);
    void SetDefaultHeight(int v);
    void SetDefaultWidth(int v);

    // The record's figures, as the placement rule takes them.
    FormPlaceRule::Record Figures() const;
    // Where the form goes when the record is applied (FormPlaceRule::Decide).
    // A pending reset of the position is consumed.
    FormPlaceRule::Decision ApplyToForm(const QList<FormPlaceRule::Screen>& screens, const FormPlaceRule::Form& form);
    // The record holds a position of the form's own (not one still to be
    // centred).
    bool HasPosition() const { return Figures().HasPosition(); }
    // Captures a form's placement (FormPlaceRule::Capture): `normalFrame`
    // is its normal (restored) frame, also while maximised or minimised,
    // `thickness` that frame's thickness where known; only the position
    // without `captureSize`.
    void ReadFromForm(const QRect& normalFrame, FormState state, const std::optional<QMargins>& thickness,
                      const QSize& minimumLogical, bool captureSize, const QList<FormPlaceRule::Screen>& screens);
    // Centres the form on the primary's work area, with its default size
    // when `resetSize` (the form is then made normal), and marks the record
    // for re-centring the next time the form is shown.
    FormPlacement ResetForm(const QSize& currentSize, bool resetSize, const QList<FormPlaceRule::Screen>& screens);

private:
    int m_Left, m_Top, m_Height, m_Width, m_WindowSize, m_Scale, m_ClientWidth, m_ClientHeight;
    bool m_WasMaximised, m_FormPositionReset;
    int m_DefaultHeight = 0, m_DefaultWidth = 0;
};

class TzyWMs {
public:
    TzyWMs();

    const QString RegKey;

    int HighIndex() const { return int(m_items.size()) - 1; }
    int Add();
    // A bad index is reported and yields record 0.
    TzyWM& getItems(int index);

    void Validate();
    // Reads the values of every record (the six bounds and state values,
    // the scale and the client's size); a value that cannot be read
    // keeps its reset value and the others go on. Failures are reported once;
    // false then.
    bool Load();
    bool SaveAll();
    bool SaveItem(int index);

    // The key of record `index` ("...\WMs\WM_3").
    QString ItemKey(int index) const;

private:
    void writeItem(int index);
    std::vector<std::unique_ptr<TzyWM>> m_items;
};

extern std::unique_ptr<TzyWMs> WMs;

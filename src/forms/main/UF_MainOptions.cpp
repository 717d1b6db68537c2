// Page 1: which data sets and quantities the Process command produces, the
// Cut Off Date, and the two previews that sketch the resulting charts.
#include "UF_MainOptions.h"

#include "BalloonHint.h"
#include "FieldIndicator.h"
#include "FormMetrics.h"
#include "HeadingPanel.h"
#include "PageLook.h"
#include "PageScroll.h"
#include "PreviewArt.h"
#include "PreviewPictures.h"
#include "PreviewRules.h"
#include "UF_Main.h"
#include "Utils.h"
#include "zyColors.h"
#include "zyDateEdit.h"
#include "zyDV.h"
#include "zyReadable.h"
#include "zySD.h"
#include "zyUIL.h"
#include "zyVLabel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The S curve picture's size in pixels; BuildPreview adds the axis strips around it, so with a
// 13-pixel font the canvas is 19 + 280 + 2 = 301 wide and 130 + 17 = 147 high.
const QSize kSCurveSize(280, 130);
// The histogram picture is as wide as the S curve's, so the two previews line up in the right-hand
// column, and 20 pixels lower.
const QSize kHistogramSize(280, 110);
// The four legend entries in their fixed order, which ArrangeLegend's series and UpdatePage1's
// active flags repeat by index; each name is joined with the preview's tag into object names such
// as Lbl_SCO_Legend_BL_SC.
const char* const kEntryNames[4] = {"BL", "ACT", "TGT", "COD"};

// Reads SDs without checking it; in this file it is reached only behind the PageEnabled[1] checks
// of LoadPage1 and SavePage1.
TzySD& ActiveSD() { return SDs->getItems(SDs->ActiveSD()); }
// Checks the pointer before counting; its answer picks picture 1 (data sets present) or 0 for the
// preview's resting image.
bool AnySD() { return SDs && SDs->Count() > 0; }


// The date picker's face: window colour when usable, button face when not.
void SetPickerColor(TzyDateEdit* d, bool active)
{
    // All three colour groups get the same base, so the face does not change when the picker loses
    // focus, and a disabled picker shows the button face rather than the style's own disabled
    // colour.
    QPalette pal = d->palette();
    const QColor c = active ? zyColor::clWindow() : zyColor::clBtnFace();
    pal.setColor(QPalette::Active, QPalette::Base, c);
    pal.setColor(QPalette::Inactive, QPalette::Base, c);
    pal.setColor(QPalette::Disabled, QPalette::Base, c);
    d->setPalette(pal);
}

// Creates the box and sets its object name; the caption is not set here.
QCheckBox* checkBox(QWidget* parent, const char* name)
{
    auto* c = new QCheckBox(parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// Same as checkBox for labels, taking a QString so callers can build names with arg().
QLabel* label(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

} // namespace

// Builds a left column (the two option groups, stretch 1) and a right column (the two previews,
// stretch 0), and connects the handlers only once every control they touch exists.
TUF_MainOptions::TUF_MainOptions(TUF_Main& form, QWidget* sheet)
    : F(form)
    , TS_SCO(sheet)
{
    // A screen too low for the page (a desktop's larger fonts and bars at
    // 800x560) scrolls it rather than crush the previews onto their legends.
    QWidget* body = (new PageScroll(sheet))->Body();
    auto* page = new QHBoxLayout(body);
    page->setContentsMargins(6, 6, 6, 6);
    page->setSpacing(10);

    Pnl_SCO_L = new QWidget(body);
    Pnl_SCO_L->setObjectName(QStringLiteral("Pnl_SCO_L"));
    auto* left = new QVBoxLayout(Pnl_SCO_L);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(4);
    Pnl_SCO_SCO = new HeadingPanel(Pnl_SCO_L, QStringLiteral("Pnl_SCO_SCO"));
    Img_SCO_SCO = Pnl_SCO_SCO->Indicator(QStringLiteral("Img_SCO_SCO"));
    left->addWidget(Pnl_SCO_SCO);
    // Each option sits 12 pixels in from its heading; the trailing stretch keeps the control at
    // its own width instead of spreading across the column.
    auto indented = [&](QWidget* w) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(12, 0, 0, 0);
        row->addWidget(w);
        row->addStretch(1);
        left->addLayout(row);
    };
    CB_SCO_GenerateBL = checkBox(Pnl_SCO_L, "CB_SCO_GenerateBL");
    CB_SCO_GenerateACT = checkBox(Pnl_SCO_L, "CB_SCO_GenerateACT");
    CB_SCO_GenerateTGT = checkBox(Pnl_SCO_L, "CB_SCO_GenerateTGT");
    for (QCheckBox* c : {CB_SCO_GenerateBL, CB_SCO_GenerateACT, CB_SCO_GenerateTGT})
        indented(c);

    // The 6-pixel top margin sets the date row apart from the three data-set boxes above it.
    auto* dateRow = new QHBoxLayout;
    dateRow->setContentsMargins(12, 6, 0, 0);
    Lbl_SCO_CutOffDate = label(Pnl_SCO_L, QStringLiteral("Lbl_SCO_CutOffDate"));
    DTP_SCO_CutOffDate = new TzyDateEdit(Pnl_SCO_L);
    DTP_SCO_CutOffDate->setObjectName(QStringLiteral("DTP_SCO_CutOffDate"));
    DTP_SCO_CutOffDate->setCalendarPopup(true);
    DTP_SCO_CutOffDate->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    DTP_SCO_CutOffDate->setAutoFillBackground(true);
    Lbl_SCO_CutOffDate->setBuddy(DTP_SCO_CutOffDate);
    dateRow->addWidget(Lbl_SCO_CutOffDate);
    dateRow->addWidget(DTP_SCO_CutOffDate);
    dateRow->addStretch(1);
    left->addLayout(dateRow);
    auto* notes = new QVBoxLayout;
    notes->setContentsMargins(12, 2, 0, 6);
    notes->setSpacing(0);
    // Three note lines, named Note1 to Note3 (i + 1), enabled and disabled together with the
    // picker.
    for (int i = 0; i < 3; ++i) {
        Lbl_SCO_CutOffDate_Note[size_t(i)] = label(Pnl_SCO_L, QStringLiteral("Lbl_SCO_CutOffDate_Note%1").arg(i + 1));
        notes->addWidget(Lbl_SCO_CutOffDate_Note[size_t(i)]);
    }
    left->addLayout(notes);

    Pnl_SCO_QAO = new HeadingPanel(Pnl_SCO_L, QStringLiteral("Pnl_SCO_QAO"));
    Img_SCO_QAO = Pnl_SCO_QAO->Indicator(QStringLiteral("Img_SCO_QAO"));
    left->addWidget(Pnl_SCO_QAO);
    CB_SCO_GraphMH = checkBox(Pnl_SCO_L, "CB_SCO_GraphMH");
    CB_SCO_GraphCost = checkBox(Pnl_SCO_L, "CB_SCO_GraphCost");
    indented(CB_SCO_GraphMH);
    indented(CB_SCO_GraphCost);
    left->addStretch(1);

    // The right column only stacks the two previews; the page gives all spare width to the left
    // column.
    auto* right = new QWidget(body);
    right->setObjectName(QStringLiteral("Pnl_SCO_R"));
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    rv->setSpacing(4);
    rv->addWidget(BuildPreview(SC, false));
    rv->addSpacing(6);
    rv->addWidget(BuildPreview(HG, true));
    rv->addStretch(1);

    page->addWidget(Pnl_SCO_L, 1);
    page->addWidget(right, 0);

    // clicked is emitted only for a user's click, so setChecked in LoadPage1, ClearPage1 and
    // UpdatePage1 does not re-enter the handlers.
    QObject::connect(CB_SCO_GenerateBL, &QCheckBox::clicked, [this] { CB_SCO_GenerateBLClick(); });
    QObject::connect(CB_SCO_GenerateACT, &QCheckBox::clicked, [this] { CB_SCO_GenerateACTClick(); });
    QObject::connect(CB_SCO_GenerateTGT, &QCheckBox::clicked, [this] { CB_SCO_GenerateTGTClick(); });
    QObject::connect(CB_SCO_GraphMH, &QCheckBox::clicked, [this] { CB_SCO_GraphMHClick(); });
    QObject::connect(CB_SCO_GraphCost, &QCheckBox::clicked, [this] { CB_SCO_GraphCostClick(); });
    // dateChanged is emitted by setDate as well, so ClearPage1 and LoadPage1 set Updating[1]
    // around it and Changed then skips UpdatePage1.
    QObject::connect(DTP_SCO_CutOffDate, &QDateEdit::dateChanged, [this] { DTP_SCO_CutOffDateChange(); });
}

// Fills p's widgets and its histogram flag, which SetAxis reads for the caption; returns the box
// for the caller to lay out, and the layout's addWidget reparents it into the right column.
QWidget* TUF_MainOptions::BuildPreview(Preview& p, bool histogram)
{
    p.histogram = histogram;
    // The pictures and axes take the HGP/SCP tag, the legend the shorter HG/SC one.
    const QString tag = histogram ? QStringLiteral("HGP") : QStringLiteral("SCP");
    const QString legendTag = histogram ? QStringLiteral("HG") : QStringLiteral("SC");
    auto* box = new QWidget(TS_SCO);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    p.title = new HeadingPanel(box, QStringLiteral("Pnl_SCO_%1_Preview").arg(tag));
    v->addWidget(p.title);

    // The picture with the rotated quantity axis at its left and the time
    // axis under it; the axis label is placed by code to centre its text.
    const QSize size = histogram ? kHistogramSize : kSCurveSize;
    auto* canvas = new QWidget(box);
    // The rotated axis strip is one text line plus 6 pixels wide, the time axis one line plus 4
    // high: with a 13-pixel font, 19 and 17.
    const int axisW = QFontMetrics(canvas->font()).height() + 6;
    const int xAxisH = QFontMetrics(canvas->font()).height() + 4;
    canvas->setFixedSize(axisW + size.width() + 2, size.height() + xAxisH);
    p.yAxis = new TzyVLabel(canvas);
    p.yAxis->setObjectName(QStringLiteral("VLbl_SCO_%1_YAxis").arg(tag));
    p.yAxis->setTransparent(true);
    // Only x is final here; SetAxis moves the label vertically to centre its caption against the
    // picture.
    p.yAxis->move(2, 0);
    p.pictures = new PreviewPictures(histogram ? PreviewPictures::Histogram : PreviewPictures::SCurve,
                                     QStringLiteral("Img_SCO_%1_").arg(tag), size, canvas);
    p.pictures->move(axisW, 0);
    p.xAxis = label(canvas, QStringLiteral("Lbl_SCO_%1_XAxis").arg(tag));
    p.xAxis->setAlignment(Qt::AlignCenter);
    // The time axis spans the picture's width from 2 pixels below it: with a 130-pixel picture and
    // a 17-pixel strip it runs from y 132 to 147, the canvas's bottom.
    p.xAxis->setGeometry(axisW, size.height() + 2, size.width(), xAxisH - 2);
    v->addWidget(canvas, 0, Qt::AlignLeft);

    auto* legendRow = new QHBoxLayout;
    // The legend starts 4 pixels left of the picture's edge (axisW - 4).
    legendRow->setContentsMargins(axisW - 4, 0, 0, 0);
    legendRow->setSpacing(4);
    p.legend = label(box, QStringLiteral("Lbl_SCO_Legend_%1").arg(legendTag));
    legendRow->addWidget(p.legend, 0, Qt::AlignTop);
    // Each entry is a bare widget with no layout: its label and its two lines (coloured and grey)
    // are placed by ArrangeLegend, and both lines stay hidden until UpdatePage1 or ClearLegend
    // picks one.
    for (int i = 0; i < 4; ++i) {
        const QString n = QStringLiteral("%1_%2").arg(QLatin1String(kEntryNames[i]), legendTag);
        auto* entry = new QWidget(box);
        p.entry[size_t(i)] = entry;
        p.entryLabel[size_t(i)] = label(entry, QStringLiteral("Lbl_SCO_Legend_") + n);
        p.line[size_t(i)] = label(entry, QStringLiteral("Img_SCO_Legend_") + n);
        p.lineGrey[size_t(i)] = label(entry, QStringLiteral("Img_SCO_Legend_%1_Disabled_%2").arg(QLatin1String(kEntryNames[i]), legendTag));
        p.line[size_t(i)]->hide();
        p.lineGrey[size_t(i)]->hide();
        legendRow->addWidget(entry, 0, Qt::AlignTop);
    }
    legendRow->addStretch(1);
    v->addLayout(legendRow);
    return box;
}

// ---- the protocol ----------------------------------------------------------------

void TUF_Main::ClearPage1()
{
    // Raised so that the date's dateChanged does not run UpdatePage1 halfway through the clear.
    Updating[1] = true;
    TUF_MainOptions& o = *Options;
    for (QCheckBox* c : {o.CB_SCO_GenerateBL, o.CB_SCO_GenerateACT, o.CB_SCO_GenerateTGT, o.CB_SCO_GraphMH,
                         o.CB_SCO_GraphCost})
        c->setChecked(false);
    // With no record to load, the picker rests on today's date.
    o.DTP_SCO_CutOffDate->setDate(QDate::currentDate());
    o.ClearSCurvePreview();
    o.ClearSCurveLegend();
    o.ClearHistogramPreview();
    o.ClearHistogramLegend();
    Updating[1] = false;
}

// Disabling clears the page and blanks both indicators; enabling does not re-enable the date row,
// which UpdatePage1 decides from the data-set boxes.
void TUF_Main::EnablePage1(bool enabled)
{
    TUF_MainOptions& o = *Options;
    PageEnabled[1] = enabled;
    if (!enabled) {
        ClearPage1();
        SetImgState(o.Img_SCO_SCO, QString(), false);
        SetImgState(o.Img_SCO_QAO, QString(), false);
    }
    // GraphMH and GraphCost are enabled here with the rest, but UpdatePage1 disables them again
    // while no data set is chosen.
    for (QWidget* w : std::initializer_list<QWidget*>{o.CB_SCO_GenerateBL, o.CB_SCO_GenerateACT, o.CB_SCO_GenerateTGT,
                                                      o.CB_SCO_GraphMH, o.CB_SCO_GraphCost, o.SC.yAxis, o.SC.xAxis,
                                                      o.HG.yAxis, o.HG.xAxis})
        w->setEnabled(enabled);
    for (HeadingPanel* h : {o.Pnl_SCO_SCO, o.Pnl_SCO_QAO, o.SC.title, o.HG.title})
        PageLook::SetHeadingActive(h, enabled);
    if (!enabled) {
        o.Lbl_SCO_CutOffDate->setEnabled(false);
        o.DTP_SCO_CutOffDate->setEnabled(false);
        for (QLabel* l : o.Lbl_SCO_CutOffDate_Note)
            l->setEnabled(false);
        SetPickerColor(o.DTP_SCO_CutOffDate, false);
    }
}

void TUF_Main::LoadPage1()
{
    // A disabled page keeps its cleared controls; nothing is read from the data set.
    if (!PageEnabled[1])
        return;
    TUF_MainOptions& o = *Options;
    const TzySCO& sco = ActiveSD().SCO;
    Updating[1] = true;
    o.CB_SCO_GenerateBL->setChecked(sco.GenerateBL);
    o.CB_SCO_GenerateACT->setChecked(sco.GenerateACT);
    o.CB_SCO_GenerateTGT->setChecked(sco.GenerateTGT);
    // The record holds the date as a day number; Utils::DayDate turns it back into the picker's
    // QDate, as Utils::DayNumber does the reverse in SavePage1.
    o.DTP_SCO_CutOffDate->setDate(Utils::DayDate(qint64(sco.CutOffDate)));
    o.CB_SCO_GraphMH->setChecked(sco.GraphMH);
    // Only the controls are set here; enablement, legends and pictures follow from UpdatePage1.
    o.CB_SCO_GraphCost->setChecked(sco.GraphCost);
    Updating[1] = false;
}

void TUF_Main::UpdatePage1()
{
    // The balloon is hidden even on a disabled page, since any change makes its message stale.
    BH_Main->HideHint();
    if (!PageEnabled[1])
        return;
    TUF_MainOptions& o = *Options;
    Updating[1] = true;
    const bool bl = o.CB_SCO_GenerateBL->isChecked();
    const bool act = o.CB_SCO_GenerateACT->isChecked();
    const bool tgt = o.CB_SCO_GenerateTGT->isChecked();
    // The date row and the quantity group are usable only while at least one data set is chosen.
    const bool anyData = bl || act || tgt;
    o.Lbl_SCO_CutOffDate->setEnabled(anyData);
    o.DTP_SCO_CutOffDate->setEnabled(anyData);
    for (QLabel* l : o.Lbl_SCO_CutOffDate_Note)
        l->setEnabled(anyData);
    SetPickerColor(o.DTP_SCO_CutOffDate, anyData);
    PageLook::SetHeadingActive(o.Pnl_SCO_QAO, anyData);
    // With no data set the quantity boxes are unchecked as well as disabled, so SavePage1 never
    // stores a quantity without data.
    if (!anyData) {
        o.CB_SCO_GraphMH->setChecked(false);
        o.CB_SCO_GraphCost->setChecked(false);
        o.CB_SCO_GraphMH->setEnabled(false);
        o.CB_SCO_GraphCost->setEnabled(false);
        o.ClearSCurvePreview();
        o.ClearSCurveLegend();
        o.ClearHistogramPreview();
        o.ClearHistogramLegend();
        // Lowered before the early return, since UpdatePage1Details reads the boxes and must not
        // run with the flag still raised.
        Updating[1] = false;
        o.UpdatePage1Details();
        return;
    }
    o.CB_SCO_GraphMH->setEnabled(true);
    o.CB_SCO_GraphCost->setEnabled(true);
    const bool mh = o.CB_SCO_GraphMH->isChecked();
    const bool cost = o.CB_SCO_GraphCost->isChecked();
    // One code from all six flags picks the picture in both previews; each PreviewPictures holds
    // its own set, S curve or histogram.
    const int code = PreviewRules::ImageCode(AnySD(), bl, act, tgt, mh, cost);
    for (TUF_MainOptions::Preview* p : {&o.SC, &o.HG}) {
        p->legend->setEnabled(true);
        // The Cut Off Date entry follows Actual.
        const bool active[4] = {bl, act, tgt, act};
        // Exactly one line of each pair is visible: the coloured one for an active series, the
        // grey one otherwise.
        for (int i = 0; i < 4; ++i) {
            p->entryLabel[size_t(i)]->setEnabled(active[i]);
            p->line[size_t(i)]->setVisible(active[i]);
            p->lineGrey[size_t(i)]->setVisible(!active[i]);
        }
    }
    o.UpdatePreview(o.SC, code, mh, cost);
    o.UpdatePreview(o.HG, code, mh, cost);
    Updating[1] = false;
    o.UpdatePage1Details();
}

void TUF_Main::SavePage1()
{
    if (!PageEnabled[1])
        return;
    TUF_MainOptions& o = *Options;
    TzySD& sd = ActiveSD();
    TzySCO& sco = sd.SCO;
    sco.SetGenerateBL(o.CB_SCO_GenerateBL->isChecked());
    sco.SetGenerateACT(o.CB_SCO_GenerateACT->isChecked());
    sco.SetGenerateTGT(o.CB_SCO_GenerateTGT->isChecked());
    // A part still being typed is read (or put back) first, so that the date
    // stored is the one the picker shows.
    o.DTP_SCO_CutOffDate->interpretText();
    // Stored through the setter as a day number, the inverse of LoadPage1's conversion.
    sco.SetCutOffDate(Utils::DayNumber(o.DTP_SCO_CutOffDate->date()));
    sco.SetGraphMH(o.CB_SCO_GraphMH->isChecked());
    sco.SetGraphCost(o.CB_SCO_GraphCost->isChecked());
    // Reads the flags back from sco after all the setters, so the required columns match what was
    // just stored.
    sd.DSM.SetRequired(sco.GenerateBL, sco.GenerateACT, sco.GenerateTGT, sco.GraphMH, sco.GraphCost);
}

// Run once the controls exist: legends are measured from the page's font, and each preview starts
// on its resting picture.
void TUF_Main::SetupPreview()
{
    TUF_MainOptions& o = *Options;
    for (TUF_MainOptions::Preview* p : {&o.SC, &o.HG}) {
        for (int i = 0; i < 4; ++i) {
            p->line[size_t(i)]->hide();
            p->lineGrey[size_t(i)]->hide();
        }
    }
    o.ArrangeSCurveLegend();
    o.ArrangeHistogramLegend();
    for (TUF_MainOptions::Preview* p : {&o.SC, &o.HG}) {
        // HideAll first because imgCode holds no shown picture yet; afterwards imgCode always
        // names the visible one, which UpdatePreview and ClearPreview hide before showing the
        // next.
        p->pictures->HideAll();
        p->imgCodeNew = AnySD() ? 1 : 0;
        p->pictures->ShowImage(p->imgCodeNew, true);
        p->imgCode = p->imgCodeNew;
    }
}

// ---- handlers --------------------------------------------------------------------

void TUF_MainOptions::Changed()
{
    // Any change hides the balloon; the page is recomputed only when the change came from the
    // user, not from a load or clear.
    F.BH_Main->HideHint();
    if (!F.Updating[1])
        F.UpdatePage1();
}

void TUF_MainOptions::CB_SCO_GenerateBLClick() { Changed(); }
void TUF_MainOptions::CB_SCO_GenerateACTClick() { Changed(); }
void TUF_MainOptions::CB_SCO_GenerateTGTClick() { Changed(); }
void TUF_MainOptions::DTP_SCO_CutOffDateChange() { Changed(); }
void TUF_MainOptions::CB_SCO_GraphMHClick() { Changed(); }
void TUF_MainOptions::CB_SCO_GraphCostClick() { Changed(); }

void TUF_MainOptions::UpdatePage1Details()
{
    // DV leaves its message in MsgShort, so each check's message is passed on before the next
    // check replaces it; noData feeds the quantity check.
    const bool noData = DV->CheckDataOptions(CB_SCO_GenerateBL->isChecked(), CB_SCO_GenerateACT->isChecked(),
                                             CB_SCO_GenerateTGT->isChecked());
    F.SetImgState(Img_SCO_SCO, DV->MsgShort, noData);
    const bool noQuantity =
        DV->CheckQuantityOptions(noData, CB_SCO_GraphMH->isChecked(), CB_SCO_GraphCost->isChecked());
    F.SetImgState(Img_SCO_QAO, DV->MsgShort, noQuantity);
}

// ---- the previews ------------------------------------------------------------------

void TUF_MainOptions::ShowSCurveImage(int code, bool visible) { SC.pictures->ShowImage(code, visible); }
void TUF_MainOptions::ShowHistogramImage(int code, bool visible) { HG.pictures->ShowImage(code, visible); }

void TUF_MainOptions::UpdatePreview(Preview& p, int code, bool mh, bool cost)
{
    PageLook::SetHeadingActive(p.title, true);
    p.imgCodeNew = code;
    // Hiding the old picture before showing the new one leaves it visible when the code has not
    // changed; the reverse order would hide it.
    p.pictures->ShowImage(p.imgCode, false);
    p.pictures->ShowImage(p.imgCodeNew, true);
    p.imgCode = p.imgCodeNew;
    // The axes are enabled and recaptioned for the chosen quantities.
    SetAxis(p, true, mh, cost);
}

void TUF_MainOptions::SetAxis(Preview& p, bool enabled, bool mh, bool cost)
{
    p.yAxis->setEnabled(enabled);
    // The caption depends on the quantities and on which preview this is.
    p.yAxis->setCaption(FormMetrics::Caption(UIT(PreviewRules::AxisCaptionId(mh, cost, p.histogram))));
    // A transparent label shows its parent's background, so the readable maroon is computed
    // against the palette's window colour instead of the label's own colour.
    const QColor ground = p.yAxis->Transparent() ? p.yAxis->palette().color(QPalette::Window) : p.yAxis->Color();
    p.yAxis->setFontColor(PreviewRules::AxisCaptionWarns(mh, cost)
                              ? zyReadable::Readable(zyColor::clMaroon(), ground, p.yAxis->palette(), zyReadable::kText)
                              : zyColor::clWindowText());
    // Recentred after the caption is set, because the rotated text's length (TextWidth) changes
    // with it.
    p.yAxis->move(p.yAxis->x(), PreviewRules::CentredTop(p.pictures->y(), p.pictures->height(), p.yAxis->TextWidth()));
    p.xAxis->setEnabled(enabled);
}

void TUF_MainOptions::ClearPreview(Preview& p)
{
    // Back to the resting picture, 1 with data sets and 0 without, with the axes disabled and
    // their no-quantity caption.
    PageLook::SetHeadingActive(p.title, false);
    p.pictures->ShowImage(p.imgCode, false);
    p.imgCodeNew = AnySD() ? 1 : 0;
    p.pictures->ShowImage(p.imgCodeNew, true);
    p.imgCode = p.imgCodeNew;
    SetAxis(p, false, false, false);
}

void TUF_MainOptions::ClearLegend(Preview& p)
{
    p.legend->setEnabled(false);
    // Every entry is greyed: label disabled, grey line shown in place of the coloured one.
    for (int i = 0; i < 4; ++i) {
        p.entryLabel[size_t(i)]->setEnabled(false);
        p.line[size_t(i)]->hide();
        p.lineGrey[size_t(i)]->show();
    }
}

void TUF_MainOptions::ArrangeLegend(Preview& p)
{
    // The line runs under the label's text, without the blanks around it.
    const QFontMetrics fm(TS_SCO->font());
    // One and two blanks' widths: the label's text is padded with blanks that the line must not
    // cover.
    const int w1 = fm.horizontalAdvance(QLatin1Char(' '));
    const int w2 = fm.horizontalAdvance(QStringLiteral("  "));
    const PreviewArt::Series series[4] = {PreviewArt::Baseline, PreviewArt::Actual, PreviewArt::Target,
                                          PreviewArt::CutOffDate};
    for (int i = 0; i < 4; ++i) {
        QLabel* l = p.entryLabel[size_t(i)];
        l->adjustSize();
        l->move(0, 0);
        // The line's length is the label less two blanks, at least 1: a 60-pixel label with
        // 4-pixel blanks gives a 52-pixel line from x 4 to 56.
        const int w = std::max(1, l->width() - w2);
        for (bool grey : {false, true}) {
            QLabel* line = grey ? p.lineGrey[size_t(i)] : p.line[size_t(i)];
            // Each line is painted on the label's own window colour so it blends with the page,
            // coloured and grey versions both.
            line->setPixmap(PreviewArt::LegendLine(series[i], grey, w, line->palette().color(QPalette::Window)));
            // The line sits 3 pixels high directly under the label's text.
            line->setGeometry(l->x() + w1, l->height(), w, 3);
        }
        // The entry is sized by hand (it has no layout): the label's height plus 4 pixels to hold
        // the 3-pixel line.
        p.entry[size_t(i)]->setFixedSize(l->width(), l->height() + 4);
    }
}

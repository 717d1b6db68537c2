/*
 * Routes every standard message through one prompter: the one installed with setPrompter, or a
 * built-in fallback that writes the message to standard error. Each ShowMsg form builds a Request
 * with three button slots (left, middle, right), lets the command's progress form give way, then
 * asks the prompter. ShowMsg1 fills only the right slot, ShowMsg2 the middle and right, ShowMsg3
 * all three plus a check box. The button makers pair a caption id from the text table with a modal
 * result and a glyph, so call them only once that table exists.
 */
#include "StdDlg.h"

#include "RunLooks.h"
#include "zyUIL.h"

#include <cstdio>

namespace StdDlg {
namespace {

class FallbackPrompter : public IPrompter {
public:
    // Without a window nobody can answer, so the rightmost visible button counts as chosen: slots
    // 2, 1, 0 are tried in that order.
    Answer prompt(const Request& r) override
    {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(r.msgId), qPrintable(r.lines.join(QLatin1Char('\n'))));
        for (int i = 2; i >= 0; --i)
            if (r.buttons[size_t(i)].visible)
                return {r.buttons[size_t(i)].modalResult, false};
        // A request with no visible button yields mrNone.
        return {mrNone, false};
    }
};

// Null until a prompter is installed; setPrompter(nullptr) brings the fallback back.
IPrompter* g_prompter = nullptr;

// A message shown: the progress form a look of the command raised gives way
// to it.
Answer ask(const Request& r)
{
    // This runs before prompting so that no progress form covers the message.
    RunLooks::giveWay();
    return prompter().prompt(r);
}

// A message of no buttons yet, no check box.
Request request(int level, const QString& msgId, const QStringList& lines)
{
    Request r;
    r.level = level;
    r.msgId = msgId;
    r.lines = lines;
    return r;
}

Button make(const QString& hint, int captionId, int mr, int glyph)
{
    return {true, hint, UIT(captionId), mr, glyph};
}

} // namespace

void setPrompter(IPrompter* p)
{
    g_prompter = p;
}

IPrompter& prompter()
{
    static FallbackPrompter fallback;
    // The static fallback lives for the whole program, so the returned reference stays valid even
    // when no prompter was ever set.
    return g_prompter ? *g_prompter : fallback;
}

int ShowMsg1(int level, const QString& msgId, const QStringList& lines,
             const QString& hint, const QString& caption, int modalResult, int glyph)
{
    Request r = request(level, msgId, lines);
    r.buttons[2] = {true, hint, caption, modalResult, glyph};
    return ask(r).modalResult;
}

int ShowMsg2(int level, const QString& msgId, const QStringList& lines,
             const QString& hintM, const QString& captionM, int modalResultM, int glyphM,
             const QString& hintR, const QString& captionR, int modalResultR, int glyphR)
{
    Request r = request(level, msgId, lines);
    r.buttons[1] = {true, hintM, captionM, modalResultM, glyphM};
    r.buttons[2] = {true, hintR, captionR, modalResultR, glyphR};
    return ask(r).modalResult;
}

Answer ShowMsg3(int level, const QString& msgId, const QStringList& lines, const QString& cbCaption,
                const Button& left, const Button& middle, const Button& right)
{
    Request r = request(level, msgId, lines);
    r.hasCheckBox = true;
    r.checkCaption = cbCaption;
    r.buttons = {left, middle, right};
    return ask(r);
}

int ShowClose(int level, const QString& msgId, const QStringList& lines, int hintId)
{
    // Uses the same caption id and result as CloseButton, in the right slot.
    return ShowMsg1(level, msgId, lines, UIT(hintId), UIT(289), mrClose, glClose);
}

Button CloseButton(const QString& hint) { return make(hint, 289, mrClose, glClose); }
Button YesButton(const QString& hint) { return make(hint, 294, mrYes, glYes); }
Button NoButton(const QString& hint) { return make(hint, 291, mrNo, glNo); }
Button RetryButton(const QString& hint) { return make(hint, 293, mrRetry, glRetry); }
// Returns mrYes, so a caller cannot tell Continue from Yes by the result alone.
Button ContinueButton(const QString& hint) { return make(hint, 290, mrYes, glContinue); }
Button CancelButton(const QString& hint) { return make(hint, 288, mrCancel, glCancel); }

} // namespace StdDlg

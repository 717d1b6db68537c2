/*
 * Creates and frees the About and Options dialogs. Each one is stored in its global pointer and
 * hooked into the main form's links so the main form can show it; each Free clears the link before
 * deleting, so the main form's link stops calling a dialog once it is freed.
 */
#include "OptionsAboutForms.h"

#include "FramePlace.h"
#include "UF_About.h"
#include "UF_Main.h"
#include "UF_Options.h"

namespace OptionsAboutForms {

TUF_About* CreateAboutForm()
{
    UF_About = new TUF_About;
    TUF_Main::FormLinks().ShowAbout = [] { UF_About->Execute(); };
    return UF_About;
}

void FreeAboutForm()
{
    TUF_Main::FormLinks().ShowAbout = nullptr;
    delete UF_About;
    UF_About = nullptr;
}

TUF_Options* CreateOptionsForm()
{
    UF_Options = new TUF_Options;
    TUF_Main::FormLinks().ShowOptions = [] {
        UF_Options->SnapshotUP();
        return UF_Options->exec();
    };
    UF_Options->SetPlacementApplier([](int index, const FormPlacement& p) {
        // Only the main form's record is applied here; other records, or a call while no main form
        // exists, are ignored.
        if (index != wmMain || !UF_Main)
            return;
        UF_Main->showNormal();
        // The record holds the frame, in the screen's pixels.
        FramePlace::Of(UF_Main).Set(p.bounds);
    });
    return UF_Options;
}

void FreeOptionsForm()
{
    TUF_Main::FormLinks().ShowOptions = nullptr;
    delete UF_Options;
    UF_Options = nullptr;
}

} // namespace OptionsAboutForms

#pragma once
// Which window a form belongs to, for the window manager, and keeping the
// forms that stand in the user's way (a modal box, the progress form of a
// run) in reach.
//
// The manager keeps a form above its owner and, where it offers minimise on
// dialogs whatever they ask (openbox), minimises the two together. A form
// owned by nothing the user can see (the toolkit's hidden group leader, its
// default when no window of the program is active, as while the user works
// in another program) goes alone: the main form stays on the screen blocked
// by a box nobody sees, and picking it in a taskbar brings nothing back.
class QRect;
class QWidget;

namespace WindowOwner {

// The program's main form, the owner of last resort; nullptr as it goes.
// Also starts the keeping of Own() for every modal dialog of the program.
void SetMainForm(QWidget* form);

// The form `form` is to belong to: the topmost visible modal form other
// than `form` and those it owns, else the main form while it is shown;
// nullptr when there is neither. Which program is active plays no part.
QWidget* OwnerFor(const QWidget* form);

// Makes OwnerFor(form) the owner of `form`, keeps it on top while a window
// of the program that stays on top (the splash) is shown, so that it comes
// above that one, and keeps `form` in reach while it is shown: minimised
// alone, it takes the main form along; whenever the user turns to the
// program (activates a form of it by a click, a taskbar or the window list,
// or brings the main form back) while `form` is minimised or hidden, it comes
// back shown, raised and active, and the main form with it if that was
// minimised. Call it from the form's show event, before its window maps.
// Modal dialogs of the program are treated so without asking once the main
// form is set; a form that is not modal (the progress form) asks here.
void Own(QWidget* form);

} // namespace WindowOwner

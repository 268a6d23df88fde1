#pragma once
// Where a check row (or an engine error) takes the user on an item's page:
// a path of control names joined with "." ("FrameDistr.ceTf"), where the
// last part may be "Bands[n]", the n-th column of the grid named before it
// ("GridFatturaView.Bands[1]"; a grid answers to its name with or without
// "View", as the checks use both), optionally followed by "|" and a control
// searched inside what the path found; "|n" (a number) instead asks a page
// that shows several records behind one set of controls (the zone's
// heating subsystems) to show the n-th, through its invokable
// MostraIndiceVerifica(QString first name of the path, int n). Every tab sheet holding the control
// comes to the front and the control gets the focus. A path that names
// nothing on the page changes nothing.

#include <initializer_list>
#include <string>

class QWidget;

namespace kelvo::editor::ui {

// A page whose sub-pages for "Frame...|N" are not the tabs inside the named
// frame (the plant's distribution frame follows a service tab bar beside it).
class ISottoPagine {
public:
    virtual ~ISottoPagine() = default;
    // False when the page has no such sub-page: the tabs inside the frame are tried.
    virtual bool MostraSottoPagina(const std::string &Frame, int N) = 0;
};

// The control reached (the grid for a band), or nullptr when the path names nothing.
QWidget *VaiAlControllo(QWidget *Page, const std::string &Path);

// Further names the control answers to in the paths, besides its object
// name: for one control of a page that stands for several the checks name
// (a field shown for every operating mode, a frame shared with another page).
void NomiVerifica(QWidget *Control, std::initializer_list<const char *> Names);

} // namespace kelvo::editor::ui

// The nine passes of one printed copy, drawn on a printer page.
#pragma once

class clsMesh;
struct PrintOptions;

namespace print {

class Page;

// Draws one copy of the document on `page`, every model point (X, Y) at
// (s X, s Y) page pixels; the pen, colour and font are the page's and stay
// as the last pass leaves them.
void PrintCopy(const clsMesh& document, Page& page, const PrintOptions& options, double s);

}  // namespace print

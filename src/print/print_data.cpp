// Printing a document window.
#include "shell/frmPattern.h"

void frmPattern::PrintData() {}

// Maltquill's entry point: wx creates the CMaltquillApp object and runs its event loop.
#include "app/ui/MaltquillApp.h"

wxIMPLEMENT_WXWIN_MAIN;

// Compiled with the core's flags only, by a test that expects this include to be missing.
#include <wx/frame.h>

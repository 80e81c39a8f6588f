// The system clipboard for the document: records travel as bytes in a registered private
// format. Copying keeps plain text another program put on the clipboard (X11 has one owner for
// every format, so the text is offered again beside the records). Reads are bounded.
#pragma once

#include "app/DocInterfaces.h"

class CWxClipboard final : public IClipboard {
public:
    bool Has(const std::string& format) const override;
    bool Set(const std::string& format, const std::vector<uint8_t>& bytes) override;
    bool Get(const std::string& format, std::vector<uint8_t>& bytes) const override;
    // The X clipboard lives only as long as its owner: hand the data to the desktop's clipboard
    // keeper before the program ends.
    static void FlushAtExit();

    static constexpr size_t kMaxBytes = 64u << 20;
};

// Edit > Cut, Copy, Paste and Select All on the focused text box, for when no view
// handled them: true when a text box has the focus (enabled then reflects what it can do).
bool FocusedTextCommand(int id, bool run, bool& enabled);

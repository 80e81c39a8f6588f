// A Prompts fake for tests: each expected prompt is scripted with a piece of its text and the
// answer to give. A prompt nobody scripted fails the test (and answers Cancel); scripted
// prompts that never came fail it when the fake goes away. Installs itself while it lives.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/Prompts.h"

class ScriptedPrompts : public Prompts {
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    // Expects a message whose text contains `textPart`, answered with `answer`.
    ScriptedPrompts& Expect(const std::string& textPart, int answer = IDOK);
    // Expects a file choice, answered with `path` (an empty path answers Cancel).
    ScriptedPrompts& ExpectFile(const std::string& path);

    int Message(const std::string& text, const std::string& caption, unsigned style) override;
    bool ChooseFile(const FileChoice& choice, std::string& path) override;

    // Every message shown, in order.
    std::vector<std::string> m_shown;

private:
    struct Step {
        bool file;
        std::string text;
        int answer;
    };
    std::deque<Step> m_steps;
    Prompts* m_previous;
};

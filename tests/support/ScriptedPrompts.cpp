/*
 * Answers prompts from a queue in strict order, messages and file choices alike. A prompt that
 * does not match the front step fails the test without using up the step, so the destructor
 * reports that step too.
 */
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

ScriptedPrompts::ScriptedPrompts() : m_previous(SetPrompts(this)) {}

ScriptedPrompts::~ScriptedPrompts()
{
    // Puts back the prompts that were installed before, so nested fakes must end in reverse order.
    SetPrompts(m_previous);
    for (const Step& s : m_steps)
        ADD_FAILURE() << "expected prompt never shown: " << (s.file ? "file choice " : "") << s.text;
}

ScriptedPrompts& ScriptedPrompts::Expect(const std::string& textPart, int answer)
{
    m_steps.push_back({false, textPart, answer});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::ExpectFile(const std::string& path)
{
    m_steps.push_back({true, path, 0});
    return *this;
}

int ScriptedPrompts::Message(const std::string& text, const std::string&, unsigned)
{
    m_shown.push_back(text);
    if (m_steps.empty() || m_steps.front().file || text.find(m_steps.front().text) == std::string::npos) {
        ADD_FAILURE() << "unexpected prompt: " << text;
        return IDCANCEL;
    }
    int answer = m_steps.front().answer;
    m_steps.pop_front();
    return answer;
}

bool ScriptedPrompts::ChooseFile(const FileChoice& choice, std::string& path)
{
    // Recorded before the check, so m_shown lists unexpected prompts as well.
    m_shown.push_back("file: " + choice.title);
    if (m_steps.empty() || !m_steps.front().file) {
        ADD_FAILURE() << "unexpected file choice: " << choice.title;
        return false;
    }
    path = m_steps.front().text;
    m_steps.pop_front();
    return !path.empty();
}

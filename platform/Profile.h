// The profile store: the program's per-user settings outside its tables (window placement,
// view choices, recent files). An INI file, "maltquill.ini" in the config folder, with
// sections and keys; values are Windows-1252 text. Every write is saved at once through a
// temporary file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CProfile {
public:
    explicit CProfile(std::string path);

    int GetInt(const std::string& section, const std::string& key, int def) const;
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& def = {}) const;
    bool GetBinary(const std::string& section, const std::string& key, std::vector<uint8_t>& out) const;

    bool WriteInt(const std::string& section, const std::string& key, int value);
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    bool WriteBinary(const std::string& section, const std::string& key, const std::vector<uint8_t>& value);
    bool Remove(const std::string& section, const std::string& key);

    const std::string& Path() const { return m_path; }
    void Reload();

private:
    bool Save() const;
    std::string m_path;
    std::map<std::string, std::map<std::string, std::string>> m_sections;
};

// The program's profile ($XDG_CONFIG_HOME/maltquill/maltquill.ini), opened on first use.
CProfile& GetProfile();
// Points the program's profile at another file (tests); empty returns to the default.
void SetProfilePath(const std::string& path);

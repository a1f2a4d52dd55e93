// Menu pages and their rows. A row's kind is told by its flags; the controller picks the
// behaviour from them and treats the row as the matching derived class.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Option {
public:
    virtual ~Option() = default;

    std::function<void()> action;
    std::string label;
    std::string description;
    bool isRegular = false;
    bool isBool = false;
    bool isSubmenu = false;
    std::int32_t index = 0;
};

class RegularOption : public Option {
public:
    RegularOption() { isRegular = true; }
};

class BoolOption : public Option {
public:
    BoolOption() { isBool = true; }

    bool* value = nullptr;  // not owned; flipped on Select when set
};

class SubmenuOption : public Option {
public:
    SubmenuOption() { isSubmenu = true; }

    std::int32_t targetId = 0;
};

class Submenu;
using SubmenuBuilder = std::function<void(Submenu*)>;

class Submenu {
public:
    RegularOption* AddOption(const std::string& label, const std::string& description,
                             std::function<void()> action);
    BoolOption* AddBoolOption(const std::string& label, const std::string& description, bool* value,
                              std::function<void()> action);
    SubmenuOption* AddSubmenuOption(const std::string& label, const std::string& description,
                                    std::int32_t targetId);

    std::vector<std::unique_ptr<Option>> options;
    SubmenuBuilder builder;
    std::string title;
    std::string subtitle;
    std::int32_t id = -1;
    std::int32_t maxVisible = 8;

private:
    template <class T>
    T* Append(const std::string& label, const std::string& description);
};

/*
 * Builds a page's rows: each public adder has Append make and store the row, then fills in what
 * its own kind needs and returns it for further changes.
 */
#include "menu/Option.h"

template <class T>
T* Submenu::Append(const std::string& label, const std::string& description) {
    auto option = std::make_unique<T>();
    option->label = label;
    option->description = description;
    // Read before the push, so the index is the row's position: with three rows present, the new
    // one gets 3.
    option->index = static_cast<std::int32_t>(options.size());
    // Taken before the move empties option; it stays valid as the vector grows, because only the
    // owning pointers move.
    T* added = option.get();
    options.push_back(std::move(option));
    return added;
}

RegularOption* Submenu::AddOption(const std::string& label, const std::string& description,
                                  std::function<void()> action) {
    RegularOption* option = Append<RegularOption>(label, description);
    option->action = std::move(action);
    return option;
}

BoolOption* Submenu::AddBoolOption(const std::string& label, const std::string& description,
                                   bool* value, std::function<void()> action) {
    BoolOption* option = Append<BoolOption>(label, description);
    // Only the address is kept, so the bool must outlive the row's use of it.
    option->value = value;
    option->action = std::move(action);
    return option;
}

SubmenuOption* Submenu::AddSubmenuOption(const std::string& label, const std::string& description,
                                         std::int32_t targetId) {
    SubmenuOption* option = Append<SubmenuOption>(label, description);
    // Not looked up here, so the target page need not exist yet.
    option->targetId = targetId;
    return option;
}

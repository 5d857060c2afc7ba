#pragma once
// The per-class table of steps: public member functions without arguments (or taking one
// node or one text, for the button bindings that pass one, such as a scene name), looked up by
// name for timed calls and scene-file button bindings.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kk {

class Component;
class SceneNode;

class StepTableBase {
  public:
    virtual ~StepTableBase() = default;
    /// Runs step `name` on `c`; false when the name is unknown.
    virtual bool call(Component& c, std::string_view name, SceneNode* arg) const = 0;
    virtual bool has(std::string_view name) const = 0;
    virtual bool takesNode(std::string_view name) const = 0;
    virtual std::vector<std::string_view> names() const = 0;
    /// Runs step `name` with a text argument; false when the name is unknown.
    virtual bool callText(Component& c, std::string_view name, const std::string& text) const = 0;
    virtual bool takesText(std::string_view name) const = 0;
};

template <class T>
class StepTable final : public StepTableBase {
  public:
    struct Entry {
        Entry(std::string_view n, void (T::*f)()) : name(n), plain(f) {}
        Entry(std::string_view n, void (T::*f)(SceneNode*)) : name(n), withNode(f) {}
        Entry(std::string_view n, void (T::*f)(const std::string&)) : name(n), withText(f) {}
        std::string_view name;
        void (T::*plain)() = nullptr;
        void (T::*withNode)(SceneNode*) = nullptr;
        void (T::*withText)(const std::string&) = nullptr;
    };

    StepTable(std::initializer_list<Entry> e) : entries_(e) {}
    /// A derived class's table that also serves the steps of its base's table.
    StepTable(const StepTableBase* base, std::initializer_list<Entry> e)
        : entries_(e), base_(base) {}

    bool call(Component& c, std::string_view name, SceneNode* arg) const override {
        if (const Entry* e = find(name)) {
            T& self = static_cast<T&>(c);
            if (e->plain)
                (self.*(e->plain))();
            else if (e->withNode)
                (self.*(e->withNode))(arg);
            else
                (self.*(e->withText))(std::string());  // a text step run by name gets empty text
            return true;
        }
        return base_ && base_->call(c, name, arg);
    }
    bool callText(Component& c, std::string_view name, const std::string& text) const override {
        if (const Entry* e = find(name)) {
            if (!e->withText) return call(c, name, nullptr);
            (static_cast<T&>(c).*(e->withText))(text);
            return true;
        }
        return base_ && base_->callText(c, name, text);
    }
    bool takesText(std::string_view name) const override {
        if (const Entry* e = find(name)) return e->withText != nullptr;
        return base_ && base_->takesText(name);
    }
    bool has(std::string_view name) const override {
        return find(name) || (base_ && base_->has(name));
    }
    bool takesNode(std::string_view name) const override {
        if (const Entry* e = find(name)) return e->withNode != nullptr;
        return base_ && base_->takesNode(name);
    }
    std::vector<std::string_view> names() const override {
        std::vector<std::string_view> out;
        for (auto& e : entries_) out.push_back(e.name);
        if (base_)
            for (auto n : base_->names()) out.push_back(n);
        return out;
    }

  private:
    const Entry* find(std::string_view name) const {
        for (auto& e : entries_)
            if (e.name == name) return &e;
        return nullptr;
    }
    std::vector<Entry> entries_;
    const StepTableBase* base_ = nullptr;
};

}  // namespace kk

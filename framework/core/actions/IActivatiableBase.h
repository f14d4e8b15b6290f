#pragma once
// What a scheduler needs of any action, whatever data its activation takes.
namespace TolvaneFramework::Core::Core {

class IActivatiableBase {
public:
    virtual ~IActivatiableBase() = default;

    // Whether the action may be started again while it is the current one.
    virtual bool RapidlyActivable() const = 0;
    virtual bool IsActive() const = 0;
    virtual void Deactivate() = 0;
};

} // namespace TolvaneFramework::Core::Core

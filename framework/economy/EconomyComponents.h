#pragma once
// Registers the economy's component and definition asset types.
namespace TolvaneFramework::Economy {

void RegisterEconomyComponents();

} // namespace TolvaneFramework::Economy

#pragma once
// Registers the interface demo's components: the walking character, its goal and scheduler, the
// end screen and its button target, and the demo's reward trigger.
void RegisterDemoComponents();

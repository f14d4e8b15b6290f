#pragma once
// Registers every type the data may name: each library's registration, in one ordered list, lowest
// layer first. The host, the page, the benchmarks, the fuzzers and the whole-game tests call it once
// before the first file is read; calling it again changes nothing.
void RegisterAllTypes();

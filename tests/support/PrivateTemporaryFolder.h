#pragma once

namespace zep::test {

// Points TMPDIR at a fresh folder of this test program's own, removed when the program ends, and
// leaves the runtime folder unset. The program's default work folder is the user's own folder in
// one of them, where it writes "temp.mid" and its other work files under fixed names: test programs
// run side by side would write each other's files.
void UsePrivateTemporaryFolder();

} // namespace zep::test

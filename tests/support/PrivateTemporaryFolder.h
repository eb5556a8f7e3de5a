#pragma once

namespace zep::test {

// Points TMPDIR at a fresh folder of this test program's own, removed when the program ends. The
// program's default work folder is the system's temporary folder, where it writes "temp.mid" and its
// other work files under fixed names: test programs run side by side would write each other's files.
void UsePrivateTemporaryFolder();

} // namespace zep::test

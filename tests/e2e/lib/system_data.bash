# Sourced by the end-to-end scripts once bin (the folder of the programs) and work (their
# temporary folder) are set: every program they start reads a private copy of the tests'
# generated SystemData (through TQ_SYSTEM_DATA), never the SystemData beside the programs,
# whose Default.ini holds the user's settings. The copy comes from TQ_TEST_SYSTEM_DATA,
# else from tests/SystemData of the build folder above bin.
system_data_source="${TQ_TEST_SYSTEM_DATA:-$(dirname "$(cd "$bin" && pwd)")/tests/SystemData}"
if [ ! -f "$system_data_source/Default.ini" ]; then
  echo "FAIL: no generated SystemData for the tests in $system_data_source (build the tests first)" >&2
  exit 1
fi
rm -rf "$work/SystemData"
cp -r "$system_data_source" "$work/SystemData"
export TQ_SYSTEM_DATA="$work/SystemData"

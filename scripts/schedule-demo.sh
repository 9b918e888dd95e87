#!/usr/bin/env bash
# Runs one scheduled backup the way a due schedule starts it, without any
# window:  schedule-demo.sh <bin folder> <wine prefix>
# Makes a small sample tree and a stored project of it (with its entry in the
# user's schedule list) in the prefix, starts the backup program with
#   /ScheduleOnly:"<project file>" /PrjGUID:"<key>" /Folder:"<destination>"
# and prints what was backed up and the result recorded in the schedule list.
# Fails when the run failed. A prefix without the p: drive is made first.
# With SCHEDULE_DEMO_LOG set, what the program writes goes to that file.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 <bin folder> <wine prefix>" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "$1" && pwd)
mkdir -p "$(dirname "$2")"
prefix=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")

# Until the backup program is built, a program whose entry is the same
# schedule-only mode stands in for it.
program=uVelmora.exe
[ -f "$bin/$program" ] || program=uv_schedule_host.exe
if [ ! -f "$bin/$program" ] || [ ! -f "$bin/uPlenwick.dll" ]; then
  echo "schedule-demo: $bin holds neither uVelmora.exe nor uv_schedule_host.exe with uPlenwick.dll" >&2
  exit 1
fi

[ -e "$prefix/dosdevices/p:" ] || "$root/scripts/wine-prefix.sh" "$prefix" "$bin"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

demo="$prefix/drive_c/ScheduleDemo"
rm -rf "$demo"
mkdir -p "$demo/Source/Photos/2026" "$demo/Source/Letters"
printf 'holiday picture\n' >"$demo/Source/Photos/2026/beach.jpg"
printf 'another picture\n' >"$demo/Source/Photos/2026/hill.jpg"
printf 'Dear reader,\r\nthis letter is backed up.\r\n' >"$demo/Source/Letters/letter.txt"
printf 'left out: the project names only the folders above\n' >"$demo/Source/not-selected.txt"

key="{5C4ED0E0-7A61-4C1B-9E7D-2D5B0A1F6E01}"
project='C:\ScheduleDemo\project.xml'
destination='C:\ScheduleDemo\Backup\Demo'
users=$(find "$prefix/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
list="$users/AppData/Roaming/Tovelin/Backup Schedule/BackupSchedule.xml"

# The project (an advanced selection of two folders of the sample tree) and
# its schedule, once, today.
python3 - "$demo/project.xml" "$list" "$project" "$key" <<'EOF'
import datetime, os, sys, uuid
import xml.etree.ElementTree as ET
project_file, list_file, project_path, key = sys.argv[1:5]
guid = lambda: "{%s}" % str(uuid.uuid4()).upper()
open(project_file, "w", encoding="utf-8", newline="").write(
    '<?xml version="1.0" encoding="UTF-8"?>\r\n'
    '<Project prjID="%s" StopID="%s"><Backup><Option>'
    '<ProjectName>Demo</ProjectName><BackupType>0</BackupType><ZTComment>Scheduled demonstration</ZTComment>'
    '<DestType>0</DestType><Path>C:\\ScheduleDemo\\Backup</Path><BackupProject>2</BackupProject>'
    '<FilterHiddenFile>1</FilterHiddenFile></Option><Content>'
    '<Folder Name="C:" State="3"><Folder Name="ScheduleDemo" State="3"><Folder Name="Source" State="3">'
    '<Folder Name="Photos" State="2"/><Folder Name="Letters" State="2"/>'
    '</Folder></Folder></Folder></Content></Backup></Project>\r\n' % (guid(), guid()))
now = datetime.datetime.now()
words = [now.year, now.month, (now.weekday() + 1) % 7, now.day, now.hour, now.minute, now.second, 0]
fields = [0] + words + [0] * 8 + [0]
packed = "".join("<%d>" % n for n in fields) + "<%s><1><%s><0>" % (project_path, key)
os.makedirs(os.path.dirname(list_file), exist_ok=True)
if os.path.exists(list_file):
    tree = ET.parse(list_file)
    root = tree.getroot()
    for node in list(root):
        if key.lower() in node.get("ScheduleNodeInfor", "").lower():
            root.remove(node)
else:
    root = ET.Element("BackupSchedule", {"Version": "1.0", "Name": "BackupSchedule"})
    tree = ET.ElementTree(root)
ET.SubElement(root, "Schedule", {"ScheduleNodeInfor": packed})
tree.write(list_file, encoding="UTF-16", xml_declaration=True)
EOF

# Through a command file, so that the program gets the command line exactly
# as written here, quotes and all.
line="P:\\$program /ScheduleOnly:\"$project\" /PrjGUID:\"$key\" /Folder:\"$destination\""
printf '@%s\r\n@exit /b %%ERRORLEVEL%%\r\n' "$line" >"$demo/run.cmd"
echo "Running: $line"
status=0
cd "$demo"
# The server (and Wine's services with it) ends before the display goes.
run='wine cmd /c "C:\\ScheduleDemo\\run.cmd"; status=$?; wineserver -k; exit $status'
if [ -n "${SCHEDULE_DEMO_LOG:-}" ]; then
  run="($run) >>'$SCHEDULE_DEMO_LOG' 2>&1"
fi
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a bash -c "$run" || status=$?
else
  bash -c "$run" || status=$?
fi

target="$demo/Backup/Demo"
echo "Backed up into $destination:"
if [ -d "$target" ]; then
  (cd "$target" && find . -type f | sed 's|^\./|  |' | sort)
else
  echo "  (nothing)"
fi
result=$(python3 - "$list" "$key" <<'EOF'
import sys
import xml.etree.ElementTree as ET
for node in ET.parse(sys.argv[1]).getroot():
    text = node.get("ScheduleNodeInfor", "")
    if sys.argv[2].lower() in text.lower():
        fields = [f.split(">")[0] for f in text.split("<")[1:]]
        print(fields[21] if len(fields) >= 22 else "none")
        break
else:
    print("none")
EOF
)
case "$result" in
  0) word=succeeded ;;
  1) word=failed ;;
  none) word="no run recorded" ;;
  *) word=stopped ;;
esac
echo "Result recorded in the schedule list: $result ($word)"
if [ "$status" -ne 0 ] || [ "$result" != 0 ] || [ ! -f "$target/C/ScheduleDemo/Source/Letters/letter.txt" ]; then
  echo "schedule-demo: the scheduled run failed (exit $status, result $result)" >&2
  exit 1
fi

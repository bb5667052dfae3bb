#!/usr/bin/python3
"""Writes THIRD-PARTY-NOTICES.txt for the Windows programs.

    notices.py --components third-party.json --out FILE --version VERSION
               --sources DIR --qt-prefix DIR --qt-version VERSION [--qt-build DIR]

The components come from third-party.json (its "comment" says what each
field means). Qt's bundled parts come from the qt_attribution.json files of
Qt's source: with the Qt build folder (--qt-build, the build that installed
--qt-prefix), a part counts when a file of it is compiled into, or included
by a file compiled into, one of the targets that the programs link; without
it, every part of Qt's source that a program may link is listed, and the
bundled libraries (Qt6Bundled*) as the prefix holds them.
"""

import argparse
import glob
import json
import os
import re
import subprocess
import sys
import textwrap

RULE = "-" * 78


def fail(message):
    sys.exit(f"notices.py: {message}")


def read_text(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def licence_text(entry, folder):
    """The text that one entry of "texts" names (see third-party.json)."""
    entry = entry.replace("{folder}", folder or "")
    parts = entry.split("#")
    path = next((p for p in parts[0].split("|") if os.path.isfile(p)), None)
    if path is None:
        fail(f"no licence text at {parts[0]}")
    text = read_text(path)
    if len(parts) == 3:
        lines = text.splitlines()
        starts = [i for i, line in enumerate(lines) if line.startswith(parts[1])]
        if not starts:
            fail(f"{path} has no line that starts with '{parts[1]}'")
        first = starts[0]
        last = next((i for i in range(first + 1, len(lines)) if lines[i].startswith(parts[2])), len(lines))
        text = "\n".join(lines[first:last])
    return path, text.strip("\n") + "\n"


def words(text):
    """A licence text's words, which tell two copies of one text apart from
    two texts whatever their line breaks and indentation."""
    return " ".join(text.split())


def dsc_version(folder):
    """The version of the Debian source package unpacked into folder."""
    for dsc in glob.glob(os.path.join(os.path.dirname(folder), "*.dsc")):
        fields = dict(re.findall(r"^(Source|Version): (\S+)$", read_text(dsc), re.M))
        if fields.get("Source") and os.path.basename(folder).startswith(
                fields["Source"] + "-" + fields.get("Version", "").split(":")[-1].split("-")[0]):
            return fields["Source"], fields["Version"]
    return None, None


def package_source(package):
    out = subprocess.run(["dpkg-query", "-W", "-f", "${source:Package} ${source:Version}", package],
                         capture_output=True, text=True)
    if out.returncode != 0:
        fail(f"the package {package} is not installed")
    return out.stdout.split()


# Qt's bundled parts ---------------------------------------------------------

def qt_attributions(qt_src):
    """Every entry of Qt's qt_attribution.json files, with the folder of its file."""
    entries = []
    for path in sorted(glob.glob(os.path.join(qt_src, "**", "qt_attribution.json"), recursive=True)):
        data = json.loads(read_text(path), strict=False)
        for entry in data if isinstance(data, list) else [data]:
            entry["_dir"] = os.path.dirname(path)
            entries.append(entry)
    return entries


def files_of(entry):
    """The files or folders an entry speaks for, as absolute paths."""
    names = []
    if "Files" in entry:
        names = entry["Files"].split()
    elif "Path" in entry:
        names = [entry["Path"]]
    if not names:
        return [entry["_dir"]]
    return [os.path.normpath(os.path.join(entry["_dir"], n)) for n in names]


def used_files(qt_build, qt_src, targets):
    """The files of Qt's source that the given targets of the Qt build are
    compiled from: for an object already built, what the compiler read for it
    (ninja's record); for one not yet built, its source and what it includes,
    found as the compiler would (its own folder for a quoted name, then the
    object's include folders), whatever the conditions around an include."""
    edge = re.compile(r"^build (\S*CMakeFiles/([A-Za-z0-9_]+)\.dir/\S+\.obj): \S+ (\S+)")
    target_rule = re.compile(targets)
    objects = {}     # object -> its source
    includes = {}    # object -> its include folders
    current = None
    with open(os.path.join(qt_build, "build.ninja"), encoding="utf-8", errors="replace") as f:
        for line in f:
            m = edge.match(line)
            if m:
                current = None
                if target_rule.match(m.group(2)) and m.group(3).startswith(qt_src):
                    current = m.group(1)
                    objects[current] = os.path.normpath(m.group(3))
                    includes[current] = ()
            elif current and line.startswith("  INCLUDES = "):
                includes[current] = tuple(re.findall(r"-(?:I|isystem\s*)(\S+)", line))
            elif not line.startswith(" "):
                current = None
    deps = {}
    listing = subprocess.run(["ninja", "-C", qt_build, "-t", "deps", *objects],
                             capture_output=True, text=True).stdout
    current = None
    for line in listing.splitlines():
        if line and not line.startswith(" "):
            current = line.split(":")[0] if "(VALID)" in line else None
            if current:
                deps[current] = set()
        elif current and line.strip():
            deps[current].add(os.path.normpath(line.strip()))

    include = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
    inside = (qt_src + os.sep, os.path.realpath(qt_build) + os.sep)
    found = {}

    def resolve(folder, quoted, name, dirs):
        key = (folder if quoted else "", name, dirs)
        if key not in found:
            candidates = ([folder] if quoted else []) + list(dirs)
            found[key] = next((os.path.normpath(os.path.join(d, name)) for d in candidates
                               if os.path.isfile(os.path.join(d, name))), None)
        return found[key]

    used = set()
    for obj, source in objects.items():
        if obj in deps:
            used |= deps[obj]
            continue
        todo = [source]
        seen = {source}
        while todo:
            path = todo.pop()
            try:
                text = read_text(path)
            except OSError:
                continue
            for mark, name in include.findall(text):
                target = resolve(os.path.dirname(path), mark == '"', name, includes[obj])
                if target and target not in seen and target.startswith(inside):
                    seen.add(target)
                    todo.append(target)
        used |= seen
    return objects, used, len(objects) - len(deps)


def bundled_dirs(qt_src):
    """Qt's bundled libraries: the folder of each Qt6Bundled<name> library."""
    found = {}
    for cmake in glob.glob(os.path.join(qt_src, "src", "3rdparty", "*", "CMakeLists.txt")):
        m = re.search(r"qt_internal_add_3rdparty_library\(\s*(Bundled\w+)", read_text(cmake))
        if m:
            found[os.path.dirname(cmake)] = m.group(1)
    return found


def linked_attributions(qt_src, qt_build, qt_prefix, targets):
    entries = qt_attributions(qt_src)
    bundled = bundled_dirs(qt_src)
    chosen = []
    if qt_build:
        compiled, used, unbuilt = used_files(qt_build, qt_src, targets)
        if not compiled:
            fail(f"{qt_build}/build.ninja compiles nothing of {qt_src}")
        if unbuilt:
            print(f"notices.py: {unbuilt} of Qt's {len(compiled)} objects are not built yet:"
                  " their sources' includes are taken as read", file=sys.stderr)
        for entry in entries:
            wanted = files_of(entry)
            if any(u == w or u.startswith(w + os.sep) for w in wanted for u in used):
                chosen.append(entry)
        return chosen, "exact"
    # Without the build: the libraries the prefix holds, and every other part
    # of the source that is not only for building or testing Qt.
    skip = [os.path.join(qt_src, d) + os.sep for d in ("tests", "util", "cmake", "examples")]
    for entry in entries:
        d = entry["_dir"] + os.sep
        if any(d.startswith(s) for s in skip):
            continue
        library = next((name for folder, name in bundled.items() if d.startswith(folder + os.sep)), None)
        if library and not glob.glob(os.path.join(qt_prefix, "lib", f"libQt6{library}.a")):
            continue
        chosen.append(entry)
    return chosen, "broad"


# The notice ------------------------------------------------------------------

def wrap(text, indent=""):
    return "\n".join(textwrap.fill(p, 78, initial_indent=indent, subsequent_indent=indent,
                                   break_on_hyphens=False)
                     for p in text.split("\n"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--components", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--version", required=True)
    ap.add_argument("--sources", required=True)
    ap.add_argument("--qt-prefix", required=True)
    ap.add_argument("--qt-version", required=True)
    ap.add_argument("--qt-build", default="")
    args = ap.parse_args()

    # The Qt build folder counts only when it is the build that installed
    # the Qt in use.
    qt_build = args.qt_build
    if qt_build:
        try:
            cache = read_text(os.path.join(qt_build, "CMakeCache.txt"))
            installed = re.search(r"^CMAKE_INSTALL_PREFIX:\w+=(.*)$", cache, re.M).group(1)
        except (OSError, AttributeError):
            installed = None
        if (installed is None or not os.path.isfile(os.path.join(qt_build, "build.ninja"))
                or os.path.realpath(installed) != os.path.realpath(args.qt_prefix)):
            qt_build = ""

    data = json.loads(read_text(args.components))
    head = []        # the list of components
    bodies = []      # what is said of each
    texts = {}       # a licence text's words -> the label under which it is given
    appendix = []

    def add_texts(number, entries, folder):
        for k, entry in enumerate(entries, 1):
            path, text = licence_text(entry, folder)
            key = words(text)
            if key not in texts:
                texts[key] = f"text {number}{chr(ord('a') + k - 1)}"
                appendix.append(f"{RULE}\n[{texts[key]}] {os.path.basename(path)}\n{RULE}\n\n{text}\n")
            bodies.append(f"   Licence text: {texts[key]} below.\n")

    number = 0
    for item in data["components"]:
        folder = ""
        if "requires" in item and not glob.glob(os.path.join(args.sources, item["requires"])):
            continue
        if "folder" in item:
            pattern = item["folder"].replace("{qt_version}", args.qt_version)
            found = sorted(d for d in glob.glob(os.path.join(args.sources, pattern)) if os.path.isdir(d))
            if not found and not item.get("qt"):
                continue
            folder = os.path.realpath(found[0]) if found else ""
            source, source_version = dsc_version(folder) if folder else (None, None)
            if source:
                origin = f"built from Debian's source package {source} {source_version}"
            elif item.get("qt"):
                origin = f"Qt {args.qt_version} from {args.qt_prefix}, not built here"
                source_version = args.qt_version
            else:
                origin = f"built from {folder}"
        else:
            source, source_version = package_source(item["package"])
            origin = (f"from Debian's package {item['package']}"
                      f" (source package {source} {source_version})")
        number += 1
        n = str(number)
        head.append(f"{n:>3}. {item['name']}")
        bodies.append(("\n" if number > 1 else "") + f"{RULE}\n{n}. {item['name']}\n{RULE}\n")
        bodies.append(wrap(f"Version: {origin}.", "   ") + "\n")
        bodies.append(wrap(f"Licence: {item['licence']}.", "   ") + "\n")
        add_texts(n, item["texts"], folder)
        if "notice" in item:
            notice = "\n".join(item["notice"]).format(version=args.version,
                                                      source_version=source_version)
            bodies.append("\n" + textwrap.indent(notice, "   ", lambda l: l.strip() != "") + "\n")
        if item.get("qt"):
            if not folder:
                bodies.append("\n   Qt's source is not on this machine: the parts that Qt bundles"
                              " are not listed.\n")
                continue
            parts, how = linked_attributions(folder, qt_build, args.qt_prefix, item["qt_targets"])
            intro = ("The parts of Qt below come from other projects; each is linked into the"
                     " programs" if how == "exact" else
                     "The parts of Qt below come from other projects; this Qt was not built here,"
                     " so every part that a program may link is listed")
            bodies.append("\n" + wrap(intro + " (the name, version, licence and copyright as Qt's"
                                      " source gives them):", "   ") + "\n")
            for k, entry in enumerate(parts, 1):
                sub = f"{n}.{k}"
                name = entry.get("Name", entry.get("Id", "?"))
                version = entry.get("Version", "")
                title = f"{sub}. {name}" + (f", version {version}" if version else "")
                bodies.append("\n" + textwrap.fill(title, 78, initial_indent="   ",
                                                   subsequent_indent="        ") + "\n")
                if entry.get("QtUsage"):
                    bodies.append(wrap(entry["QtUsage"], "        ") + "\n")
                bodies.append(wrap(f"Licence: {entry.get('License', entry.get('LicenseId', '?'))}",
                                   "        ") + "\n")
                copyright = " ".join(entry.get("Copyright", "").split())
                if copyright:
                    bodies.append(wrap(copyright, "        ") + "\n")
                files = entry.get("LicenseFiles") or ([entry["LicenseFile"]] if "LicenseFile" in entry else [])
                for f in files:
                    path = os.path.normpath(os.path.join(entry["_dir"], f))
                    if not os.path.isfile(path):
                        bodies.append(f"        (Its licence file, {f}, is not in Debian's source.)\n")
                        continue
                    key = words(read_text(path))
                    if key not in texts:
                        label = f"text {sub}"
                        texts[key] = label
                        appendix.append(f"{RULE}\n[{label}] {os.path.relpath(path, folder)}"
                                        f" (Qt's source)\n{RULE}\n\n{read_text(path).strip(chr(10))}\n")
                    bodies.append(f"        Licence text: {texts[key]} below.\n")

    title = f"kkm-report {args.version} for Windows: third-party notices"
    intro = wrap("Project1.exe and kkm-report.exe are kkm-report's own work under the MIT licence"
                 " (LICENSE.txt). Each program also carries, linked in, the components below,"
                 " each under its own licence, whose text follows at the end of this file.")
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(f"{title}\n{'=' * len(title)}\n\n{intro}\n\n" + "\n".join(head) + "\n\n"
                + "".join(bodies) + "\n" + "\n".join(appendix))


if __name__ == "__main__":
    main()

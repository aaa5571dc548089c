#!/usr/bin/env python3
"""The two releases of the Windows update smoke test, made from a package folder.

    update_fixture.py make PACKAGE WORK   installs release 1.0 in WORK/install and publishes
                                          1.0 and 1.1 in WORK/server; prints the file URL of
                                          WORK/server/directory.json as Windows (Wine) reads it
    update_fixture.py check WORK          checks that WORK/install now holds release 1.1 and
                                          the user's files; prints what differs, exits 1 if any

Release 1.0 is every file of the package, an "old.txt" and the local manifest; release 1.1 is
the same with torvix.exe followed by a few bytes (still the same program, with a digest of its
own), "extra/new.txt" in place of "old.txt" and its own manifest. The documents have the forms
the updater's tests use (local manifest format 1, version manifest and update directory
format 2); assets are stored under their SHA3-224 digest.
"""
import hashlib
import json
import pathlib
import shutil
import sys

VARIANT = "main"
CONFIG_FILES = {"1": "user-config.json", "2": "user-variables.json"}
LAUNCH_FILES = {"win32": "torvix.exe"}
MANIFEST = "torvix-manifest.ver"
VARIABLES = '{\n    "favourites": "author:Alice | author:Bob"\n}\n'


def digest(content):
    return hashlib.sha3_224(content).hexdigest()


def local_manifest(version, names):
    return json.dumps({"format": 1, "variant": VARIANT, "version": version, "date": "2024-01-01",
                       "coreFiles": names, "configFiles": CONFIG_FILES}, indent=4).encode()


def releases(package):
    files = {}
    for path in sorted(package.rglob("*")):
        if path.is_file():
            files[path.relative_to(package).as_posix()] = path.read_bytes()
    old = dict(files, **{"old.txt": b"old\r\n"})
    new = dict(files, **{"extra/new.txt": b"new\r\n"})
    new["torvix.exe"] = files["torvix.exe"] + b"\ntorvix 1.1.0\n"
    result = []
    for version, core in (("1.0.0", old), ("1.1.0", new)):
        names = sorted(core) + [MANIFEST]
        core[MANIFEST] = local_manifest(version, names)
        result.append((version, core))
    return result


def version_manifest(all_releases):
    versions = {}
    for version, core in all_releases:
        core_files = {}
        for name, content in core.items():
            entry = {"digest": digest(content)}
            if name.lower().endswith(".exe"):
                entry["exe"] = True
            core_files[name] = entry
        versions[version] = {"date": "2024-01-01", "log": "Release " + version, "launchFiles": LAUNCH_FILES,
                             "coreFiles": core_files, "configFiles": CONFIG_FILES}
    return {"format": 2, "variants": {VARIANT: {"summary": "The main line", "versions": versions}}}


def update_directory(all_releases):
    assets = {}
    for _, core in all_releases:
        for content in core.values():
            assets[digest(content)] = {"uri": "assets/" + digest(content), "size": len(content)}
    return {"format": 2, "versionManifestUri": "versions.json", "assetRegister": {"assets": assets}}


def write(path, content):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(content)


def windows_file_url(path):
    # Wine shows the Unix root as drive Z:.
    return "file:///Z:" + path.resolve().as_posix()


def make(package, work):
    all_releases = releases(package)
    install, server = work / "install", work / "server"
    for folder in (install, server):
        if folder.exists():
            shutil.rmtree(folder)
    for name, content in all_releases[0][1].items():
        write(install / name, content)
    for _, core in all_releases:
        for content in core.values():
            write(server / "assets" / digest(content), content)
    write(server / "versions.json", json.dumps(version_manifest(all_releases), indent=2).encode())
    write(server / "directory.json", json.dumps(update_directory(all_releases), indent=2).encode())
    # What the check compares with afterwards.
    expected = {name: digest(content) for name, content in all_releases[1][1].items()}
    write(work / "expected-1.1.json", json.dumps(expected, indent=2).encode())
    print(windows_file_url(server / "directory.json"))


def check(work):
    install = work / "install"
    expected = json.loads((work / "expected-1.1.json").read_text())
    problems = []
    for name, wanted in expected.items():
        path = install / name
        if not path.is_file():
            problems.append("missing " + name)
        elif digest(path.read_bytes()) != wanted:
            problems.append(name + " is not release 1.1's")
    if (install / "old.txt").exists():
        problems.append("old.txt, gone in 1.1, is still there")
    saved = work / "user-config.saved.json"
    if saved.exists() and (install / "user-config.json").read_bytes() != saved.read_bytes():
        problems.append("user-config.json changed")
    if not (install / "user-variables.json").is_file() or (install / "user-variables.json").read_text() != VARIABLES:
        problems.append("user-variables.json changed")
    backups = list((install / "update-backup").glob("*_main_1.0.0.zip")) if (install / "update-backup").is_dir() else []
    if len(backups) != 1:
        problems.append("no single backup archive of 1.0.0 in update-backup/")
    for problem in problems:
        print("update check: " + problem)
    sys.exit(1 if problems else 0)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "make":
        make(pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3]))
    elif len(sys.argv) == 3 and sys.argv[1] == "check":
        check(pathlib.Path(sys.argv[2]))
    elif len(sys.argv) == 3 and sys.argv[1] == "variables":
        write(pathlib.Path(sys.argv[2]), VARIABLES.encode())
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Runs clang-tidy over our files of two builds and remembers which files were clean.

Run it through scripts/tidy.sh, which configures the builds it needs. The default build's
compile database gives every file of ours it compiles; the Windows build's gives the files
only it compiles (platform/win32 and the like), so no file is checked twice.

A clean result is kept in a cache outside the clone, under a key made of everything that
decides it: the clang-tidy version, every .clang-tidy that applies, the arguments we add, the
file's compile command and the content of the file and of every header the build recorded
for it (the build's dependency file, as ninja keeps it). Paths inside the clone count relative
to it, so a fresh clone elsewhere finds the results of the last one. A finding is never kept:
it is reported on every run. A file whose recorded headers are newer than its object file
(edited since the build) is checked without the cache, as its header list may be out of date.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

# The folders of ours; anything else in the databases (googletest, generated files) is not.
OURS = re.compile(r"(layout|platform|elements|app|panel|bench|tests)/.*\.(cpp|cc)$")
# A kept result unused this long is dropped, so the cache does not grow without end.
KEEP_SECONDS = 30 * 24 * 3600
# Part of every key: a change to how keys are made must not find old results.
KEY_FORMAT = b"zolt-tidy 1\n"


def cache_dir():
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(base, "zolt-tidy")


class Hasher:
    """Content hashes of files, each file read once per run."""

    def __init__(self):
        self.known = {}

    def file(self, path):
        if path not in self.known:
            digest = hashlib.sha256()
            with open(path, "rb") as f:
                for block in iter(lambda: f.read(1 << 20), b""):
                    digest.update(block)
            self.known[path] = digest.hexdigest()
        return self.known[path]


class Build:
    """One build folder: its compile commands and the headers ninja recorded per object."""

    def __init__(self, src, folder, extra_args):
        self.folder = os.path.abspath(folder)
        self.extra_args = extra_args
        with open(os.path.join(self.folder, "compile_commands.json")) as f:
            self.entries = {}
            for entry in json.load(f):
                path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
                rel = os.path.relpath(os.path.realpath(path), src)
                if OURS.match(rel):
                    self.entries[rel] = entry
        self.deps = self._read_deps()

    def _read_deps(self):
        """Maps each object to (ninja's status, its recorded inputs)."""
        out = subprocess.run(["ninja", "-C", self.folder, "-t", "deps"], check=True,
                             capture_output=True, text=True).stdout
        deps = {}
        current = None
        for line in out.splitlines():
            if not line.strip():
                continue
            if not line.startswith(" "):
                target, rest = line.split(": #deps", 1)
                current = deps[target] = (rest.endswith("(VALID)"), [])
            else:
                path = line.strip()
                current[1].append(os.path.normpath(os.path.join(self.folder, path)))
        return deps


def object_of(entry):
    args = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
    return args[args.index("-o") + 1]


def config_files(src, paths):
    """Every .clang-tidy that applies to one of paths, from its folder up to the clone."""
    found = set()
    for path in paths:
        if not path.startswith(src + os.sep):
            continue
        folder = os.path.dirname(path)
        while folder.startswith(src):
            candidate = os.path.join(folder, ".clang-tidy")
            if os.path.isfile(candidate):
                found.add(candidate)
            if folder == src:
                break
            folder = os.path.dirname(folder)
    return sorted(found)


def result_key(src, build, rel, tool_version, hasher):
    """The cache key of one file's result, or None when the build's record cannot be trusted."""
    entry = build.entries[rel]
    obj = os.path.normpath(os.path.join(entry["directory"], object_of(entry)))
    status = build.deps.get(os.path.relpath(obj, build.folder))
    if status is None or not status[0] or not os.path.exists(obj):
        return None
    built = os.stat(obj).st_mtime_ns
    inputs = [os.path.join(src, rel)] + status[1]
    try:
        if any(os.stat(path).st_mtime_ns > built for path in inputs):
            return None
        inputs_hashes = [hasher.file(path) for path in inputs]
    except FileNotFoundError:
        return None

    def relative(text):
        return text.replace(src + os.sep, "@/").replace(src, "@")

    key = hashlib.sha256(KEY_FORMAT)
    key.update(tool_version)
    for config in config_files(src, inputs):
        key.update(relative(config).encode() + b"\n" + hasher.file(config).encode() + b"\n")
    key.update(json.dumps(build.extra_args).encode() + b"\n")
    command = entry.get("command") or shlex.join(entry["arguments"])
    key.update(relative(entry["directory"] + "\n" + command).encode() + b"\n")
    for path, digest in zip(inputs, inputs_hashes):
        key.update(relative(path).encode() + b" " + digest.encode() + b"\n")
    return key.hexdigest()


def mingw_cxx_include_args(build):
    """clang 14 does not find the C++ headers of Debian's mingw-w64 g++ (in a folder named
    like 12-posix, which it does not take for a gcc version), so they are named here, the ones
    the compiler of the build searches itself."""
    if not build.entries:
        return []
    entry = next(iter(build.entries.values()))
    args = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
    out = subprocess.run([args[0], "-xc++", "-E", "-v", os.devnull], check=True,
                         capture_output=True, text=True).stderr
    dirs = [line.strip() for line in out.splitlines()
            if line.startswith(" ") and "/include/c++" in line]
    return ["-nostdinc++"] + ["-isystem" + os.path.normpath(d) for d in dirs]


def run_tidy(build, rel, fixes_dir):
    command = ["clang-tidy", "--quiet", "-p", build.folder]
    command += ["--extra-arg=" + arg for arg in build.extra_args]
    if fixes_dir:
        # Only the braces are fixed unseen. Other checks offer fixes that need a person: the
        # widening check offers two casts in its notes, and both applied break the code.
        command.append("--checks=-*,readability-braces-around-statements")
        handle, fixes = tempfile.mkstemp(suffix=".yaml", dir=fixes_dir)
        os.close(handle)
        command.append("--export-fixes=" + fixes)
    # The file as the compile commands name it, so clang-tidy finds its command.
    entry = build.entries[rel]
    command.append(os.path.normpath(os.path.join(entry["directory"], entry["file"])))
    done = subprocess.run(command, capture_output=True, text=True)
    clean = done.returncode == 0 and not re.search(r"\b(warning|error):", done.stdout)
    return clean, done.stdout, done.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fix", action="store_true",
                        help="add the missing braces (the caller formats and checks again)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("build")
    parser.add_argument("windows_build")
    options = parser.parse_args()

    src = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
    default = Build(src, options.build, [])
    windows = Build(src, options.windows_build, [])
    windows.extra_args = mingw_cxx_include_args(windows)
    work = [(default, rel) for rel in sorted(default.entries)]
    work += [(windows, rel) for rel in sorted(windows.entries) if rel not in default.entries]

    # The version it names, and the program itself, as a rebuild of one version may differ.
    tool = os.stat(os.path.realpath(shutil.which("clang-tidy")))
    tool_version = subprocess.run(["clang-tidy", "--version"], check=True,
                                  capture_output=True).stdout
    tool_version += f"{tool.st_size} {tool.st_mtime_ns}\n".encode()
    cache = cache_dir()
    hasher = Hasher()
    keys = {}
    todo = []
    from_cache = 0
    for build, rel in work:
        key = result_key(src, build, rel, tool_version, hasher)
        keys[(build.folder, rel)] = key
        entry = key and os.path.join(cache, key[:2], key[2:])
        if entry and os.path.exists(entry):
            os.utime(entry)
            from_cache += 1
        else:
            todo.append((build, rel))

    log_path = os.path.join(default.folder, "tidy.log")
    fixes_dir = tempfile.mkdtemp(prefix="zolt-tidy-fixes.") if options.fix else None
    faulty = []
    with open(log_path, "w") as log, \
            concurrent.futures.ThreadPoolExecutor(max(1, options.jobs)) as pool:
        running = {pool.submit(run_tidy, build, rel, fixes_dir): (build, rel)
                   for build, rel in todo}
        for count, done in enumerate(concurrent.futures.as_completed(running), 1):
            build, rel = running[done]
            clean, out, err = done.result()
            where = os.path.relpath(build.folder, src)
            print(f"[{count}/{len(todo)}] {rel} ({where}): {'clean' if clean else 'FINDINGS'}",
                  flush=True)
            log.write(f"=== {rel} ({where})\n{out}{err}")
            key = keys[(build.folder, rel)]
            # A fix run checks the braces alone: its clean is not the whole checks' clean.
            if clean and key and not options.fix:
                os.makedirs(os.path.join(cache, key[:2]), exist_ok=True)
                with open(os.path.join(cache, key[:2], key[2:]), "w") as f:
                    f.write(rel + "\n")
            elif not clean:
                faulty.append((rel, out))

    prune(cache)
    if options.fix:
        subprocess.run(["clang-apply-replacements", fixes_dir], check=True)
        shutil.rmtree(fixes_dir)
        print(f"clang-tidy: fixes applied from {len(faulty)} files")
        return 0
    print(f"clang-tidy: {len(work)} files, {from_cache} clean as the cache remembers, "
          f"{len(todo)} checked")
    if faulty:
        for rel, out in faulty:
            # A crash leaves no finding on stdout; the log has what it said.
            sys.stdout.write(out or f"{rel}: clang-tidy failed, see {log_path}\n")
        print(f"clang-tidy found faults in {len(faulty)} files (full output: {log_path})",
              file=sys.stderr)
        return 1
    print("clang-tidy: no findings")
    return 0


def prune(cache):
    """Drops results no run has used for KEEP_SECONDS."""
    if not os.path.isdir(cache):
        return
    limit = time.time() - KEEP_SECONDS
    for folder in os.scandir(cache):
        if folder.is_dir():
            for entry in os.scandir(folder.path):
                try:
                    if entry.stat().st_mtime < limit:
                        os.unlink(entry.path)
                except FileNotFoundError:
                    pass  # another run dropped it first


if __name__ == "__main__":
    sys.exit(main())

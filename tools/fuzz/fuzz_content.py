#!/usr/bin/env python3
"""Mutation fuzzer for the game's content loader.

Each case takes one JSON content file (a scene, the scene build order, a prefab, an animation
or the sprite manifest), mutates it in a scratch copy of the assets, and runs the headless game
from a start that reaches that file. A run is fine when it exits 0, exits 3 with exactly one
"Bad content: <file>: <json path>: expected ..." error line, or exits 2 because a mutated level
table lacks the level it starts. Anything else is a finding and is saved under the results
folder, one folder per distinct signature.

Python standard library only. See README.md next to this file.
"""

import argparse
import copy
import hashlib
import json
import multiprocessing as mp
import os
import queue
import random
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
DEFAULT_GAME = os.path.join(REPO, "build", "release", "coalside")
DEFAULT_ASSETS = os.path.join(REPO, "assets")

OUTPUT_CAP = 256 * 1024          # bytes of game output kept per run
MAX_MUTATED_BYTES = 40 * 1024 * 1024

# A JSON path may hold ':' (a key such as "keys:"), so it runs to the first ": expected ".
BAD_CONTENT_RE = re.compile(r"^Bad content: (?P<file>\S.*?): (?P<path>/.*?): expected \S.*$")
SANITIZER_RE = re.compile(r"AddressSanitizer|LeakSanitizer|ThreadSanitizer|"
                          r"UndefinedBehaviorSanitizer|runtime error:")

# ----------------------------------------------------------------------------------------------
# JSON with comments, keeping key order and duplicate keys


class Obj(list):
    """A JSON object as a list of (key, value) pairs, so keys can be duplicated."""


class Raw(str):
    """A token written as is (e.g. 1e999, which Python cannot hold as a number)."""


def strip_comments(text):
    out, i, n, in_str = [], 0, len(text), False
    while i < n:
        c = text[i]
        if in_str:
            out.append(c)
            if c == "\\" and i + 1 < n:
                out.append(text[i + 1])
                i += 1
            elif c == '"':
                in_str = False
        elif c == '"':
            in_str = True
            out.append(c)
        elif c == "/" and i + 1 < n and text[i + 1] == "/":
            while i < n and text[i] != "\n":
                i += 1
            continue
        elif c == "/" and i + 1 < n and text[i + 1] == "*":
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
            continue
        else:
            out.append(c)
        i += 1
    return "".join(out)


def parse(text):
    return json.loads(strip_comments(text), object_pairs_hook=Obj)


def dump(v, out):
    todo = [v]   # values, or str tokens already written out (marked by a tuple)
    while todo:
        v = todo.pop()
        if isinstance(v, tuple):
            out.append(v[0])
        elif isinstance(v, Raw):
            out.append(str(v))
        elif isinstance(v, Obj):
            out.append("{")
            todo.append(("}",))
            for i in range(len(v) - 1, -1, -1):
                k, x = v[i]
                todo.append(x)
                todo.append(((", " if i else "") + json.dumps(k) + ":",))
        elif isinstance(v, list):
            out.append("[")
            todo.append(("]",))
            for i in range(len(v) - 1, -1, -1):
                todo.append(v[i])
                if i:
                    todo.append((",",))
        elif isinstance(v, float) and (v != v or v in (float("inf"), float("-inf"))):
            out.append("1e999" if v > 0 else "-1e999")
        else:
            out.append(json.dumps(v))


def dumps(v):
    out = []
    dump(v, out)
    return "".join(out)


def get(obj, key, default=None):
    for k, v in obj:
        if k == key:
            return v
    return default


def walk(v, path="", parent=None, key=None, depth=0):
    """Yields (parent, key, value, json path, depth) for every value below and including v."""
    todo = [(parent, key, v, path, depth)]
    while todo:
        parent, key, v, path, depth = todo.pop()
        yield parent, key, v, path or "/", depth
        if isinstance(v, Obj):
            todo.extend((v, i, x, f"{path}/{k}", depth + 1) for i, (k, x) in reversed(list(enumerate(v))))
        elif isinstance(v, list):
            todo.extend((v, i, x, f"{path}/{i}", depth + 1) for i, x in reversed(list(enumerate(v))))


def setv(parent, key, value):
    if isinstance(parent, Obj):
        parent[key] = (parent[key][0], value)
    else:
        parent[key] = value


def keyname(parent, key):
    if isinstance(parent, Obj):
        return parent[key][0]
    return None


# ----------------------------------------------------------------------------------------------
# What the content holds: files, names, and which start reaches which file


class Content:
    def __init__(self, assets):
        self.assets = assets
        self.files = []            # relative paths of the JSON content files
        self.text = {}             # rel -> original bytes
        self.tree = {}             # rel -> parsed tree (or None)
        for sub in ("scenes", "prefabs", "animations", "art"):
            root = os.path.join(assets, sub)
            for d, _, names in os.walk(root):
                if sub == "art" and os.path.abspath(d) != os.path.abspath(root):
                    continue
                for n in sorted(names):
                    if not n.endswith(".json"):
                        continue
                    rel = os.path.relpath(os.path.join(d, n), assets)
                    self.files.append(rel)
        self.files.sort()
        for rel in self.files:
            with open(os.path.join(assets, rel), "rb") as f:
                self.text[rel] = f.read()
            try:
                self.tree[rel] = parse(self.text[rel].decode("utf-8"))
            except Exception:
                self.tree[rel] = None

        build = self.tree.get(os.path.join("scenes", "build.json"))
        self.scenes = list(get(build, "scenes", [])) if isinstance(build, Obj) else []
        if not self.scenes:
            self.scenes = [os.path.basename(f)[:-5] for f in self.files
                           if f.startswith("scenes" + os.sep) and not f.endswith("build.json")]

        # Name pools for string mutations.
        self.strings = {"sprite": set(), "sound": set(), "layer": set(), "type": set(),
                        "path": set(), "any": set()}
        sprites = self.tree.get(os.path.join("art", "sprites.json"))
        if isinstance(sprites, Obj) and isinstance(get(sprites, "sprites"), Obj):
            self.strings["sprite"].update(k for k, _ in get(sprites, "sprites"))
        audio = os.path.join(assets, "audio")
        if os.path.isdir(audio):
            self.strings["sound"].update(os.path.splitext(n)[0] for n in os.listdir(audio))
        self.object_paths = {}
        for rel, tree in self.tree.items():
            if tree is None:
                continue
            paths = set()
            self._object_paths(tree, "", paths)
            self.object_paths[rel] = sorted(paths)
            self.strings["path"].update(paths)
            for parent, key, v, _, _ in walk(tree):
                if isinstance(v, str):
                    self.strings["any"].add(v)
                    k = keyname(parent, key)
                    if k == "type":
                        self.strings["type"].add(v)
                if keyname(parent, key) == "sortingLayers" and isinstance(v, list):
                    self.strings["layer"].update(x for x in v if isinstance(x, str))
        self.pools = {k: sorted(v) for k, v in self.strings.items()}

        # References: "prefab": "x" -> prefabs/x.json, "animations/x" -> animations/x.json.
        refs = {rel: set() for rel in self.files}
        for rel, tree in self.tree.items():
            if tree is None:
                continue
            for parent, key, v, _, _ in walk(tree):
                if not isinstance(v, str):
                    continue
                if keyname(parent, key) == "prefab":
                    refs[rel].add(os.path.join("prefabs", v + ".json"))
                elif v.startswith("animations/"):
                    refs[rel].add(v + ".json")
        self.reaches = {}          # scene name -> set of files loaded with it
        for s in self.scenes:
            rel = os.path.join("scenes", s + ".json")
            seen, todo = set(), [rel]
            while todo:
                f = todo.pop()
                if f in seen:
                    continue
                seen.add(f)
                todo.extend(refs.get(f, ()))
            self.reaches[s] = seen

        self.levels = []
        for rel, tree in self.tree.items():
            if tree is None or not rel.startswith("scenes"):
                continue
            for parent, key, v, _, _ in walk(tree):
                if keyname(parent, key) == "levelNumber":
                    try:
                        self.levels.append(int(v))
                    except (TypeError, ValueError):
                        pass
        self.levels = sorted(set(self.levels)) or list(range(1, 21))
        self.gameplay = next((s for s in self.scenes if "GamePlay" in s), None)
        self.selection = next((s for s in self.scenes if "Selection" in s), None)

    def _object_paths(self, v, prefix, out):
        if isinstance(v, Obj):
            name = get(v, "name")
            kids = get(v, "children")
            objs = get(v, "objects")
            here = prefix
            if isinstance(name, str) and (kids is not None or get(v, "components") is not None):
                here = f"{prefix}/{name}" if prefix else name
                out.add(here)
            for arr in (kids, objs):
                if isinstance(arr, list):
                    for c in arr:
                        self._object_paths(c, here if arr is kids else "", out)

    def starts_for(self, rel, rng):
        """Command line arguments for a start that loads the file rel."""
        base = os.path.basename(rel)
        if rel in (os.path.join("scenes", "build.json"), os.path.join("art", "sprites.json")):
            if rng.random() < 0.4 or not self.scenes:
                return []
            return self.scene_args(rng.choice(self.scenes), rng)
        users = [s for s, files in self.reaches.items() if rel in files]
        if not users:
            return []
        scene = rng.choice(users)
        if scene == self.selection and self.gameplay and rng.random() < 0.3:
            return ["--level", str(rng.choice(self.levels))]   # the level start reads it too
        return self.scene_args(scene, rng)

    def scene_args(self, scene, rng):
        if scene == self.gameplay and rng.random() < 0.85:
            return ["--level", str(rng.choice(self.levels))]
        if self.scenes and scene == self.scenes[0] and rng.random() < 0.5:
            return []
        return ["--scene", scene]


# ----------------------------------------------------------------------------------------------
# Mutations

EXTREMES = [Raw("1e999"), Raw("-1e999"), 2**32 + 3, -2**31 - 1, 0, -1, "NaN", "nan", "Infinity",
            "-inf", 9223372036854775808, -9223372036854775809, 18446744073709551616, 2000000000,
            2147483647, 4294967295, Raw("1e308"), Raw("-0.0"), Raw("1e-320"), 0.5, Raw("1E400"),
            Raw("12345678901234567890123456789"), -2000000000]
SIZE_WORDS = ("size", "scale", "length", "ppu", "duration", "speed", "width", "height", "lifetime",
              "aspect", "radius", "spacing", "time", "rate", "pivot", "count")
COUNT_VALUES = [2000000000, 2147483647, 4294967295, 1000000000, 100000000, -2000000000]
WEIRD_STRINGS = ["", " ", "/", "..", "../..", "a/../b", "../scenes/build", "NoSuchThing", "x/",
                 "/abs/path", "Nope/Nothing", "\u0000", "\u00e9\u00e8\u2603", "#", "#zzzzzz",
                 "#12345", "x" * 100000, "Default ", "default", "LevelWon", "999", "-1", "1e999",
                 "%s%s%n", "\\", "a//b", "C:\\x"]
TYPE_SWAPS = [None, True, False, 0, 1, -1, 1.5, "str", "", [], Obj(), [1, 2, 3],
              Obj([("x", 1)]), [[[]]], ["a", "b"], Raw("1e999")]


def leaves(tree, pred):
    return [(p, k, v, path, d) for p, k, v, path, d in walk(tree) if p is not None and pred(p, k, v)]


def is_num(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


class Mutator:
    def __init__(self, content, rng):
        self.c = content
        self.rng = rng

    def pick(self, items):
        return self.rng.choice(items) if items else None

    # Each tree mutation returns a short description, or None when it does not apply.
    def m_number_extreme(self, t, rel):
        x = self.pick(leaves(t, lambda p, k, v: is_num(v)))
        if not x:
            return None
        val = self.rng.choice(EXTREMES)
        setv(x[0], x[1], val)
        return f"number at {x[3]} -> {dumps(val)[:40]}"

    def m_size_negative(self, t, rel):
        def sized(p, k, v):
            name = keyname(p, k)
            return name and any(w in name.lower() for w in SIZE_WORDS) and (
                is_num(v) or (isinstance(v, list) and v and all(is_num(e) for e in v)))
        x = self.pick(leaves(t, sized))
        if not x:
            return None
        val = self.rng.choice([0, -1, -0.001, -1e9, Raw("-1e999"), Raw("1e-300"), 1e9])
        new = [val] * len(x[2]) if isinstance(x[2], list) else val
        if isinstance(x[2], list) and self.rng.random() < 0.4:
            new = list(x[2])
            new[self.rng.randrange(len(new))] = val
        setv(x[0], x[1], new)
        return f"size at {x[3]} -> {dumps(new)[:60]}"

    def m_huge_count(self, t, rel):
        x = self.pick(leaves(t, lambda p, k, v: isinstance(v, int) and not isinstance(v, bool)
                             or (isinstance(v, str) and v.isdigit())))
        if not x:
            return None
        val = self.rng.choice(COUNT_VALUES)
        if isinstance(x[2], str):
            val = str(val)
        setv(x[0], x[1], val)
        return f"count at {x[3]} -> {val}"

    def m_array_long(self, t, rel):
        x = self.pick(leaves(t, lambda p, k, v: isinstance(v, list) and v))
        if not x:
            return None
        elem = self.rng.choice(x[2])
        n = self.rng.choice([1000, 10000, 100000])
        n = max(50, min(n, MAX_MUTATED_BYTES // max(1, len(dumps(elem)))))
        setv(x[0], x[1], [elem] * n)
        return f"array at {x[3]} -> {n} copies"

    def m_array_empty(self, t, rel):
        x = self.pick(leaves(t, lambda p, k, v: isinstance(v, list) and v))
        if not x:
            return None
        setv(x[0], x[1], [])
        return f"array at {x[3]} -> []"

    def m_nest_deep(self, t, rel):
        x = self.pick(leaves(t, lambda p, k, v: True))
        if not x:
            return None
        depth = self.rng.choice([200, 1000, 5000, 50000])
        v = x[2]
        arr = self.rng.random() < 0.5
        for _ in range(depth):
            v = [v] if arr else Obj([(keyname(x[0], x[1]) or "a", v)])
        setv(x[0], x[1], v)
        return f"value at {x[3]} nested {depth} deep in {'arrays' if arr else 'objects'}"

    def m_deep_hierarchy(self, t, rel):
        """A well-formed object hierarchy hundreds or thousands deep."""
        x = self.pick(leaves(t, lambda p, k, v: keyname(p, k) in ("children", "objects")
                             and isinstance(v, list)))
        if not x:
            return None
        depth = self.rng.choice([300, 1000, 3000, 20000])
        node = Obj([("name", "Leaf")])
        for i in range(depth):
            node = Obj([("name", f"N{i % 3}"), ("children", [node])])
        setv(x[0], x[1], list(x[2]) + [node])
        return f"object hierarchy {depth} deep added at {x[3]}"

    def m_string(self, t, rel):
        x = self.pick(leaves(t, lambda p, k, v: isinstance(v, str)))
        if not x:
            return None
        pool = self.rng.choice(["weird", "sprite", "sound", "layer", "type", "path", "any"])
        options = WEIRD_STRINGS if pool == "weird" else self.c.pools.get(pool) or WEIRD_STRINGS
        val = self.rng.choice(options)
        if self.rng.random() < 0.2:
            val = val + self.rng.choice(["/", "/..", "_x", "/Nope"])
        setv(x[0], x[1], val)
        return f"string at {x[3]} -> {json.dumps(val[:40])} ({pool})"

    def m_duplicate_names(self, t, rel):
        def named_list(p, k, v):
            return isinstance(v, list) and len(v) >= 2 and (
                all(isinstance(e, str) for e in v) or
                sum(1 for e in v if isinstance(e, Obj) and isinstance(get(e, "name"), str)) >= 2)
        x = self.pick(leaves(t, named_list))
        if not x:
            return None
        arr = x[2]
        if all(isinstance(e, str) for e in arr):
            i, j = self.rng.sample(range(len(arr)), 2)
            arr[j] = arr[i]
            return f"strings at {x[3]}: item {j} = item {i} ({arr[i][:30]})"
        idx = [i for i, e in enumerate(arr) if isinstance(e, Obj) and isinstance(get(e, "name"), str)]
        i, j = self.rng.sample(idx, 2)
        name = get(arr[i], "name")
        for n, (k, _) in enumerate(arr[j]):
            if k == "name":
                arr[j][n] = ("name", name)
        return f"siblings at {x[3]}: item {j} renamed to {name!r} like item {i}"

    def m_wrong_reference(self, t, rel):
        def ref(p, k, v):
            name = keyname(p, k)
            return isinstance(v, str) and name not in ("name", "type", "text") and (
                v in self.c.strings["path"] or "/" in v or name in ("path", "prefab", "controller"))
        x = self.pick(leaves(t, ref))
        if not x:
            return None
        paths = self.c.object_paths.get(rel) or self.c.pools["path"]
        val = self.rng.choice([self.pick(paths) or "X", self.pick(self.c.pools["path"]) or "X",
                               7, -1, "", "Nope/Nothing", "/", "..", True, None, [], Obj(),
                               x[2] + "/Nope", x[2].split("/")[0], "../" + x[2]])
        setv(x[0], x[1], val)
        return f"reference at {x[3]} ({x[2][:30]}) -> {dumps(val)[:40]}"

    def m_key_delete(self, t, rel):
        x = self.pick(leaves(t, lambda p, k, v: isinstance(v, Obj) and v) +
                      ([(None, None, t, "/", 0)] if isinstance(t, Obj) and t else []))
        if not x:
            return None
        i = self.rng.randrange(len(x[2]))
        k = x[2][i][0]
        del x[2][i]
        return f"key {x[3]}/{k} deleted"

    def m_key_duplicate(self, t, rel):
        x = self.pick(leaves(t, lambda p, k, v: isinstance(v, Obj) and v) +
                      ([(None, None, t, "/", 0)] if isinstance(t, Obj) and t else []))
        if not x:
            return None
        i = self.rng.randrange(len(x[2]))
        k, v = x[2][i]
        # A copy: the swaps are shared by every case, and a later edit may change the value.
        other = copy.deepcopy(self.rng.choice(TYPE_SWAPS + [v]))
        x[2].insert(self.rng.randrange(len(x[2]) + 1), (k, other))
        return f"key {x[3]}/{k} duplicated with {dumps(other)[:30]}"

    def m_wrong_type(self, t, rel):
        x = self.pick(leaves(t, lambda p, k, v: True))
        if not x:
            return None
        options = [o for o in TYPE_SWAPS if type(o) is not type(x[2])]
        val = copy.deepcopy(self.rng.choice(options))
        setv(x[0], x[1], val)
        return f"value at {x[3]} -> {dumps(val)[:30]}"

    def m_splice(self, t, rel):
        all_ = leaves(t, lambda p, k, v: True)
        if len(all_) < 2:
            return None
        a, b = self.rng.sample(all_, 2)
        if a[3].startswith(b[3]) or b[3].startswith(a[3]):
            return None
        setv(a[0], a[1], b[2])   # shared, but later edits only pick one place
        return f"value at {a[3]} replaced by a copy of {b[3]}"

    TREE = ["m_number_extreme", "m_size_negative", "m_huge_count", "m_array_long", "m_array_empty",
            "m_nest_deep", "m_deep_hierarchy", "m_string", "m_duplicate_names",
            "m_wrong_reference", "m_key_delete", "m_key_duplicate", "m_wrong_type", "m_splice"]

    def mutate(self, rel):
        """Returns (bytes or None for 'make a folder', description)."""
        rng = self.rng
        original = self.c.text[rel]
        roll = rng.random()
        if roll < 0.06:
            cut = rng.randrange(len(original) + 1)
            return original[:cut], f"truncated at byte {cut} of {len(original)}"
        if roll < 0.08:
            return None, "file replaced by a folder"
        if roll < 0.14 or self.c.tree[rel] is None:
            data = bytearray(original)
            n = rng.choice([1, 2, 4, 8])
            what = []
            for _ in range(n):
                if not data:
                    break
                i = rng.randrange(len(data))
                op = rng.random()
                if op < 0.5:
                    data[i] ^= 1 << rng.randrange(8)
                    what.append(f"flip@{i}")
                elif op < 0.75:
                    b = rng.choice(b'{}[]",:0-9eE.\\/\x00\xff ')
                    data.insert(i, b)
                    what.append(f"insert {bytes([b])!r}@{i}")
                else:
                    del data[i]
                    what.append(f"delete@{i}")
            return bytes(data), "bytes: " + ", ".join(what)
        tree = parse(original.decode("utf-8"))
        done = []
        for _ in range(rng.choice([1, 1, 1, 2, 3])):
            for _attempt in range(8):
                name = rng.choice(self.TREE)
                desc = getattr(self, name)(tree, rel)
                if desc:
                    done.append(f"{name[2:]}: {desc}")
                    break
            if done and done[-1].startswith(("nest_deep", "deep_hierarchy", "array_long")):
                break   # too deep for further edits, or copies share one element
        data = dumps(tree).encode("utf-8", "surrogatepass")
        if len(data) > MAX_MUTATED_BYTES:
            return original[: len(original) // 2], "truncated at half (the edit made it too big)"
        if rng.random() < 0.3:
            # Keep the file's leading comment: the loader must cope with both forms.
            head = original.split(b"\n", 1)[0]
            if head.lstrip().startswith(b"//"):
                data = head + b"\n" + data
        return data, "; ".join(done) or "no change"


# ----------------------------------------------------------------------------------------------
# Running and judging


def norm(line, scratch):
    line = line.replace(scratch, "<assets>")
    line = re.sub(r'"[^"]*"', '"…"', line)
    line = re.sub(r"'[^']*'", "'…'", line)
    line = re.sub(r"\d+", "N", line)
    return line.strip()[:140]


def log_lines(out):
    """(level letter, message) of the game's log lines: '<time>\\t<L>\\t<message>'."""
    res = []
    for line in out.splitlines():
        parts = line.split("\t", 2)
        if len(parts) == 3 and len(parts[1]) == 1:
            res.append((parts[1], parts[2]))
        else:
            res.append(("", line))
    return res


def judge(rc, out, scratch, timed_out):
    """Returns (verdict, detail): verdict is ok0, ok2, ok3, crash, hang, bad3, sanitizer or other."""
    lines = log_lines(out)
    errors = [m for lvl, m in lines if lvl == "E"]
    first = errors[0] if errors else next((m for _, m in reversed(lines) if m.strip()), "")
    if SANITIZER_RE.search(out):
        m = SANITIZER_RE.search(out)
        line = next((l for l in out.splitlines() if SANITIZER_RE.search(l)), m.group(0))
        return "sanitizer", norm(line, scratch)
    if timed_out:
        return "hang", norm(first, scratch)
    if rc < 0:
        try:
            name = signal.Signals(-rc).name
        except ValueError:
            name = f"signal {-rc}"
        return "crash", name
    if rc == 0:
        return "ok0", ""
    # A mutated level table may no longer hold the level the case starts, nor a mutated build
    # order the scene: a usage error.
    if rc == 2 and re.search(r"--level \d+: there is no such level"
                             r"|--scene .*: there is no such scene", out):
        return "ok2", ""
    if rc == 3:
        if len(errors) != 1:
            return "bad3", f"{len(errors)} error lines: " + norm(first, scratch)
        m = BAD_CONTENT_RE.match(errors[0])
        if not m:
            return "bad3", norm(errors[0], scratch)
        f = m.group("file")
        if not os.path.abspath(f).startswith(scratch + os.sep):
            return "bad3", "names a file outside the content: " + norm(errors[0], scratch)
        return "ok3", ""
    return "other", f"exit {rc}: " + norm(first, scratch)


GDB_SKIP = ("raise", "abort", "__", "std::", "gsignal", "pthread_kill", "operator new",
            "_Unwind", "??", "terminate", "__gnu_cxx", "_start", "__libc", "main ")


def top_frame(bt):
    frames = []
    for line in bt.splitlines():
        line = line.replace("(anonymous namespace)", "{anon}")
        m = re.match(r"#\d+\s+(?:0x[0-9a-f]+ in )?([A-Za-z_][^ (]*)", line)
        if m and ("engine::" in line or "coalside::" in line):
            frames.append(m.group(1).replace("{anon}", "(anonymous namespace)"))
    counts = {f: frames.count(f) for f in frames if f}
    if counts and max(counts.values()) >= 5:   # a stack overflow: name the recursion
        best = sorted(counts.items(), key=lambda kv: (-kv[1], kv[0]))[0][0]
        return f"deep recursion through {best}"
    for line in bt.splitlines():
        line = line.replace("(anonymous namespace)", "{anon}")
        m = re.match(r"#\d+\s+(?:0x[0-9a-f]+ in )?(.+?) \(", line)
        if not m:
            continue
        fn = m.group(1).replace("{anon}", "(anonymous namespace)")
        if " from /" in line and "coalside" not in line:
            continue
        if fn.startswith(GDB_SKIP) or "libc" in line or "libstdc++" in line:
            continue
        fn = re.sub(r"<.*>", "<…>", fn)
        fn = re.sub(r"\s*\[clone [^\]]*\]", "", fn)
        return fn[:100]
    return None


def gdb_backtrace(cmd, cwd, attach_pid=None, timeout=30):
    if not shutil.which("gdb"):
        return ""
    if attach_pid:
        g = ["gdb", "-batch", "-nx", "-p", str(attach_pid), "-ex", "bt 40"]
    else:
        g = ["gdb", "-batch", "-nx", "-ex", "set pagination off", "-ex", "run", "-ex", "bt 40",
             "--args"] + cmd
    try:
        p = subprocess.run(g, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           stdin=subprocess.DEVNULL, timeout=timeout, preexec_fn=limit_memory)
        return p.stdout.decode("utf-8", "replace")[-20000:]
    except Exception:
        return ""


MEM_LIMIT = [0]


def limit_memory():
    if MEM_LIMIT[0]:
        b = MEM_LIMIT[0] * 1024 * 1024
        resource.setrlimit(resource.RLIMIT_AS, (b, b))


def run_game(cmd, cwd, timeout):
    p = subprocess.Popen(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         stdin=subprocess.DEVNULL, start_new_session=True, preexec_fn=limit_memory)
    stack = ""
    try:
        out, _ = p.communicate(timeout=timeout)
        timed_out = False
    except subprocess.TimeoutExpired:
        timed_out = True
        stack = gdb_backtrace(cmd, cwd, attach_pid=p.pid, timeout=30)
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        out, _ = p.communicate()
    text = out[-OUTPUT_CAP:].decode("utf-8", "replace")
    if len(out) > OUTPUT_CAP:
        text = f"[... {len(out) - OUTPUT_CAP} bytes cut ...]\n" + text
    return p.returncode, text, timed_out, stack


def make_scratch(src, dst):
    for d, dirs, names in os.walk(src):
        rel = os.path.relpath(d, src)
        os.makedirs(os.path.join(dst, rel), exist_ok=True)
        for n in names:
            a, b = os.path.join(d, n), os.path.join(dst, rel, n)
            if n.endswith(".json"):
                shutil.copyfile(a, b)
            else:
                try:
                    os.link(a, b)
                except OSError:
                    shutil.copyfile(a, b)


def restore(path, original):
    if os.path.isdir(path) and not os.path.islink(path):
        shutil.rmtree(path)
    with open(path, "wb") as f:
        f.write(original)


def worker(wid, args, deadline, results):
    seed = (args.seed * 1000003 + wid) & 0xFFFFFFFF
    rng = random.Random(seed)
    scratch = os.path.join(args.work, f"w{wid}", "assets")
    make_scratch(args.assets, scratch)
    content = Content(scratch)
    save = os.path.join(scratch, "save")
    gdb_cache = {}
    while time.time() < deadline:
        case_seed = rng.getrandbits(32)
        crng = random.Random(case_seed)
        rel = crng.choice(content.files)
        start = content.starts_for(rel, crng)
        try:
            data, desc = Mutator(content, crng).mutate(rel)
        except Exception as e:   # a fuzzer bug must not stop the run
            print(f"fuzz_content: mutation of {rel} (case {case_seed}) failed: {e!r}",
                  file=sys.stderr)
            continue
        path = os.path.join(scratch, rel)
        os.remove(path)
        if data is None:
            os.makedirs(os.path.join(path, "inner"))
        else:
            with open(path, "wb") as f:
                f.write(data)
        shutil.rmtree(save, ignore_errors=True)
        cmd = [args.game, "--headless", "--assets", scratch, "--save-dir", save,
               "--seconds", str(args.run_seconds)] + start
        rc, out, timed_out, stack = run_game(cmd, os.path.dirname(scratch), args.timeout)
        slow = False
        if timed_out:
            # A run held up by a busy machine finishes when tried again with more time; only a
            # case that runs out of time twice is a hang.
            shutil.rmtree(save, ignore_errors=True)
            rc2, out2, timed_out2, stack2 = run_game(cmd, os.path.dirname(scratch),
                                                     args.timeout * 3)
            if timed_out2:
                stack = stack2 or stack
            else:
                slow, rc, out, timed_out, stack = True, rc2, out2, False, ""
        verdict, detail = judge(rc, out, scratch, timed_out)
        msg = {"verdict": verdict, "worker": wid, "rel": rel, "slow": slow}
        if verdict not in ("ok0", "ok2", "ok3"):
            sig = f"{verdict}: {detail}"
            uncaught = re.search(r"terminate called after throwing an instance of '([^']*)'"
                                 r"(?:\s*what\(\):\s*(.*))?", out)
            if verdict == "crash" and uncaught:
                what = re.sub(r"\d+", "N", re.sub(r"'[^']*'", "'…'", uncaught.group(2) or ""))
                sig += f" uncaught {uncaught.group(1)}: {what[:90]}"
            elif verdict == "crash":
                key = (detail, rel, norm(out.strip().splitlines()[-1] if out.strip() else "", scratch))
                if key not in gdb_cache:
                    bt = gdb_backtrace(cmd, os.path.dirname(scratch))
                    gdb_cache[key] = (top_frame(bt), bt)
                frame, stack = gdb_cache[key]
                sig += f" in {frame}" if frame else f" ({rel})"
            elif verdict == "hang":
                frame = top_frame(stack)
                sig = f"hang: {rel} after {desc.split(':')[0]}"
            msg.update(sig=sig, rel=rel, desc=desc, cmd=cmd, start=start, out=out, stack=stack,
                       data=data, case_seed=case_seed, rc=rc)
        results.put(msg)
        restore(path, content.text[rel])
    results.put({"done": wid})


# ----------------------------------------------------------------------------------------------
# Results


GAME_FOR_REPRO = [DEFAULT_GAME]


def slug(sig):
    s = re.sub(r"[^A-Za-z0-9]+", "_", sig)[:60].strip("_")
    return f"{s}_{hashlib.sha1(sig.encode()).hexdigest()[:8]}"


def save_finding(out_dir, msg, assets):
    d = os.path.join(out_dir, "findings", slug(msg["sig"]))
    os.makedirs(d, exist_ok=True)
    rel = msg["rel"]
    mutated = os.path.join(d, "mutated_" + os.path.basename(rel))
    if msg["data"] is not None:
        with open(mutated, "wb") as f:
            f.write(msg["data"])
    start = " ".join(msg["start"])
    with open(os.path.join(d, "repro.sh"), "w") as f:
        install = (f'cp "$(dirname "$0")/{os.path.basename(mutated)}" "$T/assets/{rel}"'
                   if msg["data"] is not None else
                   f'rm "$T/assets/{rel}" && mkdir -p "$T/assets/{rel}/inner"')
        f.write("#!/bin/sh\n# Re-runs this finding on a fresh copy of the content.\n"
                f'GAME="${{GAME:-{GAME_FOR_REPRO[0]}}}"\nT=$(mktemp -d)\n'
                f'cp -r "{assets}" "$T/assets"\n{install}\n'
                f'"$GAME" --headless --assets "$T/assets" --save-dir "$T/save" '
                f'--seconds {msg["cmd"][msg["cmd"].index("--seconds") + 1]} {start}\n'
                'echo "exit status $?"\n')
    os.chmod(os.path.join(d, "repro.sh"), 0o755)
    with open(os.path.join(d, "output.txt"), "w") as f:
        f.write(msg["out"])
    if msg.get("stack"):
        with open(os.path.join(d, "backtrace.txt"), "w") as f:
            f.write(msg["stack"])
    info = {k: msg[k] for k in ("sig", "verdict", "rel", "desc", "cmd", "case_seed", "rc")}
    info["mutated"] = os.path.basename(mutated) if msg["data"] is not None else "(folder)"
    with open(os.path.join(d, "info.json"), "w") as f:
        json.dump(info, f, indent=2)
    return d


def main():
    ap = argparse.ArgumentParser(description="Mutation fuzzer for the game's content loader.")
    ap.add_argument("--seconds", type=float, default=60, help="total time budget (default 60)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="parallel workers")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--out", default=None, help="results folder (default: a new one under /tmp)")
    ap.add_argument("--game", default=DEFAULT_GAME, help="the game binary")
    ap.add_argument("--assets", default=DEFAULT_ASSETS, help="the content to start from")
    ap.add_argument("--timeout", type=float, default=10, help="wall-clock seconds per run")
    ap.add_argument("--run-seconds", type=float, default=0.5, help="game seconds per run")
    ap.add_argument("--mem-mb", type=int, default=4096,
                    help="address-space limit per run in MiB, 0 for none (use 0 with sanitizers)")
    args = ap.parse_args()
    args.game = os.path.abspath(args.game)
    args.assets = os.path.abspath(args.assets)
    MEM_LIMIT[0] = args.mem_mb
    if not os.access(args.game, os.X_OK):
        sys.exit(f"fuzz_content: no game binary at {args.game}")
    out_dir = os.path.abspath(args.out or tempfile.mkdtemp(prefix="coalside-fuzz-"))
    os.makedirs(out_dir, exist_ok=True)
    args.work = tempfile.mkdtemp(prefix="work-", dir=out_dir)
    # Run a private copy, so that a rebuild during the run cannot pull the binary away.
    snapshot = os.path.join(args.work, os.path.basename(args.game))
    shutil.copy2(args.game, snapshot)
    GAME_FOR_REPRO[0] = args.game
    args.game = snapshot

    deadline = time.time() + args.seconds
    results = mp.Queue()
    procs = [mp.Process(target=worker, args=(i, args, deadline, results), daemon=True)
             for i in range(max(1, args.jobs))]
    for p in procs:
        p.start()
    counts = {}
    per_file = {}   # rel -> {verdict: runs}
    slow = 0
    sigs = {}   # sig -> {"count", "dir", "rel", "desc", "kind", "first line"}
    live = len(procs)
    last_note = time.time()
    while live:
        try:
            msg = results.get(timeout=1)
        except queue.Empty:
            if not any(p.is_alive() for p in procs):
                break
            continue
        if "done" in msg:
            live -= 1
            continue
        v = msg["verdict"]
        counts[v] = counts.get(v, 0) + 1
        tally = per_file.setdefault(msg["rel"], {})
        tally[v] = tally.get(v, 0) + 1
        slow += msg["slow"]
        if "sig" in msg:
            s = sigs.get(msg["sig"])
            if s is None:
                d = save_finding(out_dir, msg, args.assets)
                s = sigs[msg["sig"]] = {"count": 0, "dir": d, "rel": msg["rel"],
                                        "desc": msg["desc"], "kind": v}
                print(f"new finding: {msg['sig']}  [{msg['rel']}: {msg['desc'][:100]}]",
                      flush=True)
            s["count"] += 1
        if time.time() - last_note > 30:
            last_note = time.time()
            print(f"... {sum(counts.values())} runs, {len(sigs)} signatures", flush=True)
    for p in procs:
        p.join(timeout=5)
    shutil.rmtree(args.work, ignore_errors=True)

    total = sum(counts.values())
    kinds = {"crash": "crash", "sanitizer": "sanitizer", "hang": "hang",
             "bad3": "bad exit 3 message", "other": "other"}
    lines = [f"runs: {total}", f"OK exit 0: {counts.get('ok0', 0)}",
             f"OK exit 3: {counts.get('ok3', 0)}",
             f"OK exit 2, the mutated level table lacks the level: {counts.get('ok2', 0)}"]
    for k, label in kinds.items():
        lines.append(f"findings, {label}: {counts.get(k, 0)}")
    lines.append(f"slow (out of time once, finished when run again with 3x the time): {slow}")
    lines.append("per file: runs (exit 0 / exit 3 / findings)")
    for rel in sorted(per_file):
        t = per_file[rel]
        found = sum(n for k, n in t.items() if k not in ("ok0", "ok2", "ok3"))
        lines.append(f"  {rel}: {sum(t.values())} ({t.get('ok0', 0)} / {t.get('ok3', 0)} / {found})")
    lines.append(f"distinct signatures: {len(sigs)}")
    for sig, s in sorted(sigs.items(), key=lambda kv: (kv[1]["kind"], -kv[1]["count"])):
        lines.append(f"  [{s['count']}x] {sig}")
        lines.append(f"        {s['rel']}: {s['desc'][:160]}")
        lines.append(f"        {s['dir']}")
    lines.append(f"results: {out_dir}")
    summary = "\n".join(lines)
    print(summary)
    with open(os.path.join(out_dir, "summary.txt"), "w") as f:
        f.write(summary + "\n")
    with open(os.path.join(out_dir, "summary.json"), "w") as f:
        json.dump({"counts": counts, "slow": slow, "per_file": per_file, "signatures": sigs}, f,
                  indent=2)
    return 1 if sigs else 0


if __name__ == "__main__":
    sys.exit(main())

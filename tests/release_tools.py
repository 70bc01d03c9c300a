"""What the release checks share: a command run for its output, a game played, the packages
taken apart, and a package made as the README makes it, in a fresh checkout.
"""

import io
import os
import shutil
import subprocess
import tarfile
import zipfile

from game_texts import report


def output(command, **options):
    """What a command that must succeed writes on its standard output; where it fails, the
    check stops with the command and its status."""
    return subprocess.run(command, capture_output=True, check=True, **options).stdout


GAME = "12\n1 1 0 0 0 1 0 0\n"
GAME_END = report(12)


def plays(command, what):
    run = subprocess.run(command, input=GAME.encode(), capture_output=True, timeout=60)
    out = run.stdout.decode().replace("\r\n", "\n")
    if GAME_END not in out or run.returncode != 0:
        return [f"{what} did not play: status {run.returncode}, {out!r}"]
    return []


# ---- the packages taken apart ----

def tar_entries(data):
    """Each entry of a tar archive: its mode, owner, group, time and, for a file, contents."""
    with tarfile.open(fileobj=io.BytesIO(data)) as tar:
        return {m.name: (m.mode, m.uid, m.gid, m.mtime,
                         tar.extractfile(m).read() if m.isfile() else None)
                for m in tar.getmembers()}


def ar_member_modes(path):
    """Each member of an ar archive, as a Debian package is one, and its mode as binutils'
    ar shows it (rw-r--r--)."""
    listing = output(["ar", "tv", path], text=True)
    return {line.split()[-1]: line.split()[0] for line in listing.splitlines()}


def deb_members(path):
    """A Debian package's control and data archives, as dpkg-deb takes them apart."""
    return {part: output(["dpkg-deb", f"--{part}-tarfile", path]) for part in ("ctrl", "fsys")}


def zip_entries(path):
    with zipfile.ZipFile(path) as z:
        return {i.filename: (i.date_time, i.external_attr, i.extra, z.read(i))
                for i in z.infolist()}


# ---- builds from fresh checkouts ----

def checkout(source_dir, into, umask=0o022, history=True):
    """The checkout's files as git sees them, committed or not, with its history, so that the
    copy knows its last commit, or as an export without it; without git, every file but the
    builds. Their modes are those that git gives a clone under the umask."""
    ignore = shutil.ignore_patterns("build", "out", "__pycache__")
    if not os.path.exists(os.path.join(source_dir, ".git")):
        shutil.copytree(source_dir, into, ignore=ignore)
    else:
        copy_tracked(source_dir, into, history)
    for root, directories, names in os.walk(into):
        for name in directories:
            os.chmod(os.path.join(root, name), 0o777 & ~umask)
        for name in names:
            path = os.path.join(root, name)
            executable = os.stat(path).st_mode & 0o100
            os.chmod(path, (0o777 if executable else 0o666) & ~umask)


def copy_tracked(source_dir, into, history=True):
    listed = output(["git", "-C", source_dir, "ls-files", "-z", "--cached", "--others",
                     "--exclude-standard"])
    for name in filter(None, listed.decode().split("\0")):
        if os.path.isfile(os.path.join(source_dir, name)):
            os.makedirs(os.path.dirname(os.path.join(into, name)), exist_ok=True)
            shutil.copy2(os.path.join(source_dir, name), os.path.join(into, name))
    os.makedirs(into, exist_ok=True)
    if not history:
        return
    if os.path.isdir(os.path.join(source_dir, ".git")):
        shutil.copytree(os.path.join(source_dir, ".git"), os.path.join(into, ".git"))
        return
    # A worktree's .git is a file that names its repository: a copy would name the same one,
    # and the builders' branches and checkouts would land in it. A clone knows the same last
    # commit, and its index is made to match it.
    clone = os.path.join(into, ".clone")
    output(["git", "clone", "-q", "--no-checkout", source_dir, clone])
    os.rename(os.path.join(clone, ".git"), os.path.join(into, ".git"))
    os.rmdir(clone)
    output(["git", "-C", into, "reset", "-q"])


def build(source, preset, *options, target=None, umask=0o022, **environment):
    environment = dict(os.environ, **environment)
    configure = subprocess.run(["cmake", "--preset", preset, *options], cwd=source,
                               capture_output=True, text=True, env=environment, umask=umask)
    if configure.returncode != 0:
        return configure
    command = ["cmake", "--build", "--preset", preset]
    return subprocess.run(command + (["--target", target] if target else []), cwd=source,
                          capture_output=True, text=True, env=environment, umask=umask)


# Each of the tests' dependencies, the package that brings it, and the options that hide it
# from a configuration.
TEST_DEPENDENCIES = [
    ("Python3", "python3", ["-DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON"]),
    ("GTest", "googletest", ["-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
                             "-DGUESSING_GAME_GTEST_SOURCES=/nonexistent"]),
    ("benchmark", "libbenchmark-dev", ["-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"]),
]
WITHOUT_TEST_TOOLS = [option for _, _, options in TEST_DEPENDENCIES for option in options]


def made_package(source, preset, umask=0o022, said=None, **environment):
    """The package that the README's commands make in the checkout source, with none of the
    tests' tools to be found. Returns it, or what went wrong; what the build said is added to
    the list said, where one is given."""
    run = build(source, preset, *WITHOUT_TEST_TOOLS, target="package", umask=umask,
                **environment)
    if said is not None:
        said.append(run.stdout + run.stderr)
    if run.returncode != 0:
        return None, [f"{source} did not make its package with the {preset} preset and "
                      f"without the tests' tools:\n{run.stdout}{run.stderr}"]
    built = os.path.join(source, "build", preset)
    packages = [n for n in os.listdir(built) if n.endswith((".deb", ".zip"))]
    if len(packages) != 1:
        return None, [f"the {preset} preset made {packages}, not one package"]
    return os.path.join(built, packages[0]), []


def release_package(source_dir, preset, scratch, umask=0o022, **environment):
    """The package made as the README makes it, in a fresh checkout within scratch, by a
    builder with the umask given."""
    source = os.path.join(scratch, "checkout")
    checkout(source_dir, source, umask)
    return made_package(source, preset, umask, **environment)


def finish(name, problems):
    """Prints each problem and the closing count that CTest's log shows; the exit status."""
    for problem in problems:
        print(f"FAIL {name}: {problem}")
    print(f"{0 if problems else 1} passed, {1 if problems else 0} failed")
    return 1 if problems else 0

"""Runs a check of tools/ over a temporary tree that holds only the given files."""
import contextlib
import io
import pathlib
import tempfile


def run_on_tree(files: dict, check):
    """The exit code of check(root) over a tree of these files (name: text), and what it printed."""
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = pathlib.Path(root) / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed):
            code = check(pathlib.Path(root))
        return code, printed.getvalue()

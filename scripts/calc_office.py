"""LibreOffice, headless, driven through its Python bridge (python3-uno): the
one way the workbook's pictures, its pivot and its test in Calc start the
office, reach its desktop and let it go again."""

import contextlib
import os
import subprocess
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def _desktop(pipe, office):
    """The office's desktop, once it listens on the pipe."""
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    for _ in range(240):
        if office.poll() is not None:
            raise SystemExit("LibreOffice ended before it listened")
        try:
            context = resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
            return context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        except Exception:  # not listening yet
            time.sleep(0.5)
    raise SystemExit("LibreOffice did not listen")


@contextlib.contextmanager
def headless_office(program="soffice", wait=60):
    """The desktop of a headless office of its own (a fresh profile, a pipe
    named for this process), ended and waited for when the block ends."""
    with tempfile.TemporaryDirectory() as profile:
        pipe = f"kkm-office-{os.getpid()}"
        office = subprocess.Popen(
            [program, f"-env:UserInstallation=file://{profile}", "--headless", "--invisible", "--norestore",
             "--nologo", f"--accept=pipe,name={pipe};urp;"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            desktop = _desktop(pipe, office)
            yield desktop
            try:
                desktop.terminate()
            except Exception:  # the bridge goes down with the office
                pass
        finally:
            try:
                office.wait(timeout=wait)
            except subprocess.TimeoutExpired:
                office.kill()
                office.wait()

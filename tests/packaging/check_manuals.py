"""Every page caption of the window appears in each of the window's manual
pages, and every option of kkm-report in each of its manual pages.

    python3 check_manuals.py --form Unit1.ui --window-sources DIR --window-manual PAGE... \
        --options-doc kkm-options-doc --cli-manual PAGE.gz...

The captions are those of the form's pages (Unit1.ui) and those the window's
code gives the pages it adds (addTab(..., QStringLiteral("..."))); the
options those of the option table, as kkm-options-doc lists them.
"""
import argparse
import gzip
import pathlib
import re
import subprocess
import sys
import xml.etree.ElementTree as ET


def roff_text(path):
    data = pathlib.Path(path).read_bytes()
    if path.endswith(".gz"):
        data = gzip.decompress(data)
    text = data.decode("utf-8")
    # Hyphens written as \- and font changes are no part of the words.
    text = text.replace("\\-", "-")
    return re.sub(r"\\f[BIRP]|\\f\(CW", "", text)


def window_captions(form, sources):
    captions = []
    for page in ET.parse(form).getroot().iter("widget"):
        for attribute in page.findall("attribute"):
            if attribute.get("name") == "title":
                captions.append(attribute.find("string").text)
    for source in sorted(pathlib.Path(sources).glob("*.cpp")):
        captions += re.findall(r'addTab\([^;]*?QStringLiteral\("([^"]+)"\)', source.read_text(encoding="utf-8"))
    return captions


def option_names(generator):
    table = subprocess.run([generator], check=True, capture_output=True, text=True).stdout
    return sorted(set(re.findall(r"`(--[a-z][a-z-]*)", table)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--form", required=True)
    parser.add_argument("--window-sources", required=True)
    parser.add_argument("--window-manual", nargs="+", required=True)
    parser.add_argument("--options-doc", required=True)
    parser.add_argument("--cli-manual", nargs="+", required=True)
    args = parser.parse_args()

    captions = window_captions(args.form, args.window_sources)
    options = option_names(args.options_doc)
    # The check's own inputs: a form without pages or a table without
    # options would make every manual pass.
    if len(captions) < 5 or len(options) < 10:
        sys.exit(f"too few captions ({captions}) or options ({options}) found")
    missing = []
    for page in args.window_manual:
        text = roff_text(page)
        missing += [f"{page}: the page caption {c!r}" for c in captions if c not in text]
    for page in args.cli_manual:
        text = roff_text(page)
        missing += [f"{page}: the option {o}" for o in options if not re.search(re.escape(o) + r"(?![a-z-])", text)]
    if missing:
        sys.exit("manual pages lack:\n" + "\n".join(missing))
    print(f"{len(captions)} captions in {len(args.window_manual)} window pages, "
          f"{len(options)} options in {len(args.cli_manual)} kkm-report pages")


main()

# The baseline of the project benchmark: the time sqlite3 takes to read every
# table of the unzipped document and xmllint to parse every result file the
# calculation wrote into it (the building's and its reference buildings').
#
#   python3 bench/baseline.py FOLDER
#
# FOLDER holds the unzipped document (document.mdb, calcolo*.xml). Prints one
# line: "base sqlite_s=… xmllint_s=… xml_MB=… files=a.xml,b.xml".
import glob, os, subprocess, sys, time

d = sys.argv[1]
db = d + "/document.mdb"
tables = subprocess.run(["sqlite3", db, "SELECT name FROM sqlite_master WHERE type='table'"],
                        capture_output=True, text=True, check=True).stdout.split()
t0 = time.perf_counter()
for t in tables:
    subprocess.run(["sqlite3", db, f"SELECT * FROM [{t}]"], stdout=subprocess.DEVNULL, check=True)
t1 = time.perf_counter()
xml = sorted(glob.glob(d + "/calcolo*.xml"))
for x in xml:
    subprocess.run(["xmllint", "--noout", x], check=True)
t2 = time.perf_counter()
mb = sum(os.path.getsize(x) for x in xml) / 1e6
names = ",".join(os.path.basename(x) for x in xml)
print(f"base sqlite_s={t1 - t0:.3f} xmllint_s={t2 - t1:.3f} xml_MB={mb:.1f} files={names}")

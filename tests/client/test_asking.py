"""How zmlr-inventory asks: logins, certificates, wrong usage, alerts and their subscriptions."""

import signal
import subprocess
import sys
import threading

import pytest
import pywbem
from conftest import PROGRAM

from tools.running import running
from tools.simulated_server import ROOT
from zmlr_inventory import parallel

TIMEOUT = 60  # seconds


@pytest.fixture
def secured(serve, tmp_path):
    """A server with TLS and one user: its URL, its certificate, and the options that get in."""
    certificate, key, users = tmp_path / "certificate.pem", tmp_path / "key.pem", tmp_path / "private/users"
    made = ["openssl", "req", "-x509", "-nodes", "-subj", "/CN=test", "-addext", "subjectAltName=IP:127.0.0.1", "-days", "2", "-newkey", "ec"]
    subprocess.run([*made, "-pkeyopt", "ec_paramgen_curve:prime256v1", "-out", certificate, "-keyout", key], capture_output=True, check=True)
    users.parent.mkdir(mode=0o700)
    program = serve("mixed").arguments()[0]
    subprocess.run([program, "--add-user", "admin", "--users", users], input="sesame\n", text=True, capture_output=True, check=True)
    options = ["--users", str(users), "--certificate", str(certificate), "--key", str(key)]
    return serve("mixed", options).url.replace("http:", "https:"), certificate


def login(path, password, mode=0o600):
    path.write_text(f'default login admin password "{password}"\n', encoding="utf-8")
    path.chmod(mode)
    return path


def test_logins_and_certificates(secured, run, tmp_path):
    url, certificate = secured
    right, wrong = login(tmp_path / "right", "sesame"), login(tmp_path / "wrong", "poppy")
    login(tmp_path / ".netrc", "sesame")  # not named, so not used
    for options, code, told in (
        (["--ca", certificate, "--credentials", right], 0, ""),
        (["--insecure", "--credentials", right], 0, "warning: the identity of servers is not checked"),
        (["--credentials", right], 3, "certificate verify failed"),
        (["--ca", certificate, "--credentials", wrong], 3, "wants another login"),
        (["--ca", certificate], 3, "wants another login"),
    ):
        shown = run(url, *options)
        assert (shown.returncode, told in shown.stderr) == (code, True), shown.stderr


@pytest.mark.parametrize(
    "arguments, told",
    [
        (["http://admin:sesame@localhost"], "a user or password does not belong in an address"),
        (["http://san1.example.org"], "--plain-http"),
        (["ftp://localhost"], "is no host"),
        (["localhost/cimom"], "is no host"),
        (["localhost:port"], "is no host"),
        (["--hosts", "empty"], "names no host"),
        (["--hosts", "missing"], "cannot be read"),
        (["--credentials", "readable"], "can be read or written by others"),
        (["--credentials", "broken"], "this is no netrc entry"),
        (["--user", "admin"], "can only be typed on a terminal"),
        (["--ca", "missing"], "is not there"),
        (["--watch", "--json"], "exclude each other"),
    ],
)
def test_wrong_usage(run, tmp_path, monkeypatch, arguments, told):
    monkeypatch.chdir(tmp_path)
    (tmp_path / "empty").write_text("# none\n", encoding="utf-8")
    login(tmp_path / "readable", "sesame", 0o640)
    login(tmp_path / "broken", "sesame").write_text("\nmachine h login admin sesame\n", encoding="utf-8")
    shown = run(*arguments)
    assert (shown.returncode, shown.stdout) == (2, "")
    assert told in shown.stderr and "sesame" not in shown.stderr


def test_what_cannot_be_written_or_drawn(serve, run, tmp_path):
    url = serve("mixed").url
    assert run(url, "--svg", tmp_path / "missing/picture.svg").returncode == 5
    without_graphviz = run(url, "--svg", tmp_path / "picture.svg", environment={"PATH": str(tmp_path)})
    assert (without_graphviz.returncode, "install the package graphviz" in without_graphviz.stderr) == (5, True)
    assert not (tmp_path / "picture.svg").exists()
    with open("/dev/full", "w", encoding="utf-8") as full:
        shown = subprocess.run([*PROGRAM, url], stdout=full, stderr=subprocess.PIPE, text=True, check=False)
    assert (shown.returncode, shown.stderr) == (5, "zmlr-inventory: the output is lost: No space left on device\n")


def test_without_pywbem_it_tells_how_to_get_it():
    command = [sys.executable, "-I", "-S", str(ROOT / "client/zmlr-inventory")]
    shown = subprocess.run([*command, "localhost"], capture_output=True, text=True, check=False)
    assert (shown.returncode, "pip install pywbem" in shown.stderr, shown.stderr.count("\n")) == (4, True, 1)
    assert subprocess.run([*command, "--help"], capture_output=True, check=False).returncode == 0


def subscriptions(server):
    client = pywbem.WBEMConnection(server.url, default_namespace="root/PG_InterOp")
    kinds = ["CIM_IndicationFilter", "CIM_ListenerDestination", "CIM_IndicationSubscription"]
    return [len(client.EnumerateInstanceNames(kind)) for kind in kinds]


def test_watch_shows_the_alerts_of_several_hosts_and_leaves_nothing(serve):
    servers = [serve("mixed"), serve("odd")]
    with running([*PROGRAM, "--watch", *(server.url for server in servers), "http://127.0.0.1:1"], stdout=-1, stderr=-1, text=True) as program:
        said = [program.stderr.readline() for _ in range(4)]
        assert sorted("refused" in line for line in said) == [False, False, False, True]
        assert [subscriptions(server) for server in servers] == [[1, 1, 1]] * 2
        for server in servers:
            server.hxasim("event", "port", "sfp-remove")
            alert = program.stdout.readline()
            assert alert.startswith(server.url.removeprefix("http://")) and "Warning      ZMLR131077  SFP removed" in alert
        program.send_signal(signal.SIGTERM)
        assert program.wait(TIMEOUT) == 1
    assert [subscriptions(server) for server in servers] == [[0, 0, 0]] * 2


def test_a_subscription_that_fails_leaves_nothing(serve, run):
    server = serve("mixed")
    for options, told in ((["--query", "SELECT * FROM Nobody"], "CIM_ERR"), (["--listen-port", server.port], "already in use")):
        shown = run("--watch", server.url, *options)
        assert (shown.returncode, "takes no subscription" in shown.stderr, told in shown.stderr) == (3, True, True)
        assert subscriptions(server) == [0, 0, 0]


def test_what_a_killed_program_left_is_removed_by_the_next(serve):
    server = serve("mixed")
    for number in (signal.SIGKILL, signal.SIGTERM):
        with running([*PROGRAM, "--watch", server.url], stderr=-1, text=True) as program:
            assert [program.stderr.readline() for _ in range(2)]
            assert subscriptions(server) == [1, 1, 1]
            program.send_signal(number)
    assert subscriptions(server) == [0, 0, 0]


def test_a_host_whose_answer_never_ends_costs_its_own_part():
    late = threading.Event()
    done = {item: error for item, _, error in parallel.each(lambda item: late.wait(item), [TIMEOUT, 0], 1, is_late=bool)}
    assert (type(done[TIMEOUT]), done[0]) == (TimeoutError, None)
    late.set()

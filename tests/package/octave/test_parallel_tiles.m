% Tiles of one large field computed by other processes give the same bits
% as one call: parallel_tiles_example with PARCELLFUN on local processes,
% then with NETCELLFUN over a cluster server of the 'parallel' package that
% this test starts on this machine, reaches over the loopback address only,
% and stops, whatever happens. Exits with status 1 at the first failed
% check, 0 when all pass.
1;

function check(condition, what)
  if ~condition
    error('%s', what);
  end
end

function b = bits(v)
  b = typecast(double(v(:)), 'uint64');
end

% Starts octave-pserver without encryption on its default ports and returns
% its process id. The server takes no login and listens on every interface,
% so it is started only where loopback is the only one (the test's CTest
% launcher gives it a network namespace of its own). It refuses to run as
% root, so root starts it as the user nobody. Returns 0, with the reason,
% when it cannot be started safely or a server is already there.
function [pid, why] = start_server()
  pid = 0;
  why = '';
  [rc, others] = system('ip -o link show 2>/dev/null | grep -v ": lo:"');
  if rc ~= 1
    why = ['interfaces besides loopback are up here (' strtrim(others) ...
           '): an unauthenticated server would listen on them'];
    return;
  end
  [~, host] = system('hostname');
  pid_file = sprintf('/tmp/.octave-%s.pid', strtrim(host));
  [busy, ~] = system('ss -ltn 2>/dev/null | grep -qE ":1250[12] "');
  if exist(pid_file, 'file') || busy == 0
    why = 'a cluster server is already running on this machine';
    return;
  end
  server = fullfile(fileparts(which('pserver')), 'bin', 'octave-pserver');
  if ~exist(server, 'file')
    server = '/usr/libexec/octave-pserver';   % where Debian puts it
  end
  command = sprintf('"%s" --octave-binary="%s" --no-auth', server, ...
                    fullfile(OCTAVE_HOME, 'bin', 'octave-cli'));
  if getuid() == 0
    command = ['runuser -u nobody -- ' command];
  end
  [rc, out] = system(command);
  check(rc == 0, ['cannot start the cluster server: ' out]);
  for wait = 1:50
    if exist(pid_file, 'file')
      pid = str2double(fileread(pid_file));
      if pid > 0
        return;
      end
    end
    pause(0.1);
  end
  error('the cluster server wrote no pid file');
end

root = fileparts(fileparts(fileparts(fileparts(mfilename('fullpath')))));
addpath(fullfile(root, 'examples'));
n = 4096;

status = 0;
server = 0;
connections = [];
unwind_protect
  try
    if exist('cellnoise') ~= 3
      printf('test_parallel_tiles: cellnoise is not built, skipped\n');
      exit(0);
    end
    check(~isempty(pkg('list', 'parallel')), ...
          'the parallel package is not installed (Debian package octave-parallel)');
    pkg load parallel

    % The reference: one call over the whole grid, made here.
    [X, Y] = meshgrid((0:n - 1) / 64);
    expected = bits(cellnoise(1, X, Y));
    clear X Y

    % Local processes; tiles of 512 rows, and of 1000 rows, which leaves a
    % short last tile.
    for tile_rows = [512 1000]
      F = parallel_tiles_example(n, @(fun, tiles) parcellfun(4, fun, tiles, 'UniformOutput', false), ...
                                 tile_rows);
      check(isequal(size(F), [n n]), 'the stitched field has another size');
      check(isequal(bits(F), expected), 'tiles from parcellfun differ from one call');
    end
    printf('test_parallel_tiles: parcellfun tiles equal one call\n');

    % The cluster interface, with one server on this machine.
    [server, why] = start_server();
    if server == 0
      printf('test_parallel_tiles: cluster route skipped: %s\n', why);
    else
      connections = pconnect({'localhost'}, struct('use_tls', false));
      network_set(connections, 'nlocaljobs', 4);
      reval(sprintf('addpath(''%s'');', fileparts(which('cellnoise'))), connections(2));
      F = parallel_tiles_example(n, @(fun, tiles) netcellfun(connections, fun, tiles, ...
                                                             'UniformOutput', false));
      check(isequal(bits(F), expected), 'tiles from netcellfun differ from one call');
      printf('test_parallel_tiles: netcellfun tiles over a loopback server equal one call\n');
    end
  catch err
    fprintf(2, 'test_parallel_tiles FAILED: %s\n', err.message);
    status = 1;
  end
unwind_protect_cleanup
  if ~isempty(connections)
    sclose(connections);
  end
  if server > 0
    kill(server, 15);
  end
end_unwind_protect
exit(status);

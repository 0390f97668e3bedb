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

% Whether loopback is proven to be the only network interface here: the
% reason why not, or '' when it is. Anything short of a listing of the
% interfaces that names loopback alone is no proof.
function why = not_loopback_only()
  [rc, listing] = system('ip -o link show 2>&1');
  names = regexp(listing, '(?m)^\d+: ([^:@\s]+)', 'tokens');
  names = cellfun(@(name) name{1}, names, 'UniformOutput', false);
  if rc ~= 0 || isempty(names)
    why = ['"ip -o link show" (iproute2) failed or is missing, so nothing proves ' ...
           'that loopback is the only interface: ' strtrim(listing)];
  elseif ~all(strcmp(names, 'lo'))
    why = ['interfaces besides loopback are up here (' strjoin(names, ', ') ...
           '): an unauthenticated server would listen on them'];
  else
    why = '';
  end
end

% A folder of its own that the server, which may run as another user, can
% read, holding a copy of the cellnoise module: the clone may lie under a
% folder that only its owner can enter.
function folder = server_modules()
  folder = tempname('/tmp', 'noise-pserver-');
  mkdir(folder);
  copyfile(which('cellnoise'), folder);
  [rc, out] = system(sprintf('chmod 755 "%s" && chmod 644 "%s"/*', folder, folder));
  check(rc == 0, ['cannot open the server''s module folder to other users: ' out]);
end

% Starts octave-pserver without encryption on its default ports, in the
% given folder, and returns its process id. The server takes no login and
% listens on every interface, so it is started only where loopback is
% proven to be the only one (the test's CTest launcher gives it a network
% namespace of its own). It refuses to run as root, so root starts it as
% the user nobody. Returns 0, with the reason, when it cannot be started
% safely or a server is already there.
function [pid, why] = start_server(folder)
  pid = 0;
  why = not_loopback_only();
  if ~isempty(why)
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
  [rc, out] = system(sprintf('cd "%s" && %s', folder, command));
  check(rc == 0, ['cannot start the cluster server: ' out]);
  % The server writes its pid file once it is up: on a loaded machine that
  % may take many seconds, so the bound is generous.
  for wait = 1:600
    if exist(pid_file, 'file')
      pid = str2double(fileread(pid_file));
      if pid > 0
        return;
      end
    end
    pause(0.1);
  end
  error('the cluster server wrote no pid file in 60 s');
end

% What the server has written to its error log this run ('' when none).
function text = server_log()
  [~, host] = system('hostname');
  log = sprintf('/tmp/octave_error-%s.log', strtrim(host));
  text = '';
  if exist(log, 'file')
    text = fileread(log);
  end
end

root = fileparts(fileparts(fileparts(fileparts(mfilename('fullpath')))));
addpath(fullfile(root, 'examples'));
n = 4096;

status = 0;
server = 0;
folder = '';
connections = [];
unwind_protect
  try
    check(exist('cellnoise') == 3, 'cellnoise is not on the path');
    check(~isempty(pkg('list', 'parallel')), ...
          'the parallel package is not installed (Debian package octave-parallel)');
    pkg load parallel

    % The reference: one call over the whole grid, made here.
    [X, Y] = meshgrid((0:n - 1) / 64);
    expected = bits(cellnoise(1, X, Y));
    clear X Y

    % Local processes; tiles of 512 rows, and of 1000 rows, which leaves a
    % short last tile. The workers of some releases' parcellfun see none of
    % the caller's path (parallel 4.0.0 of Debian 11: "load: unable to find
    % file .../.octave_packages"), so no module could run there: a probe of
    % the path, which calls no module, tells such a package from a fault of
    % the modules.
    version = pkg('list', 'parallel'){1}.version;
    found = parcellfun(2, @(x) exist('parallel_tiles_example'), {1, 2}, ...
                       'ErrorHandler', @(e, varargin) -1, 'VerboseLevel', 0);
    if ~all(found == 2)
      printf(['test_parallel_tiles: parcellfun route skipped: in parallel %s its ' ...
              'workers find no function on the caller''s path\n'], version);
    else
      for tile_rows = [512 1000]
        F = parallel_tiles_example(n, @(fun, tiles) parcellfun(4, fun, tiles, ...
                                                               'UniformOutput', false), ...
                                   tile_rows);
        check(isequal(size(F), [n n]), 'the stitched field has another size');
        check(isequal(bits(F), expected), 'tiles from parcellfun differ from one call');
      end
      printf('test_parallel_tiles: parcellfun tiles equal one call\n');
    end

    % The cluster interface, with one server on this machine. Where a
    % release's package has no working cluster route, the route is skipped
    % and the reason said: parallel 4.0.0 (Debian 11) has no netcellfun; the
    % server of parallel 4.0.2 on Octave 9 (Debian 13) aborts with a buffer
    % overflow when a client connects, before any module is involved.
    if ~exist('netcellfun')
      why = sprintf('parallel %s has no netcellfun', version);
    else
      folder = server_modules();
      [server, why] = start_server(folder);
    end
    if server > 0
      try
        connections = pconnect({'127.0.0.1'}, struct('use_tls', false));
      catch err
        if isempty(strfind(server_log(), 'buffer overflow detected'))
          rethrow(err);
        end
        why = sprintf(['the server of parallel %s aborted when the test connected ' ...
                       '("buffer overflow detected" in its log; %s)'], version, err.message);
      end
    end
    if isempty(connections)
      printf('test_parallel_tiles: cluster route skipped: %s\n', why);
    else
      network_set(connections, 'nlocaljobs', 4);
      reval(sprintf('addpath(''%s'');', folder), connections(2));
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
  if ~isempty(folder)
    confirm_recursive_rmdir(false);
    rmdir(folder, 's');
  end
end_unwind_protect
exit(status);

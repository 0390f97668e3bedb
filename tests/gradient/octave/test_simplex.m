% End-to-end checks of the simplex module in Octave. Exits with status 1 at
% the first failed check, 0 when all pass.
1;

function check(condition, what)
  if ~condition
    error('%s', what);
  end
end

% A simplex value is a single widened to double: compare its single bits.
function check_single_bits(value, bits, what)
  if double(single(value)) ~= value && ~isnan(value)
    error('%s: %.17g is not a single value', what, value);
  end
  actual = typecast(single(value), 'uint32');
  if actual ~= bits
    error('%s: bits %s, expected %s', what, dec2hex(actual), dec2hex(bits));
  end
end

try
  check_elementwise_gateway('simplex');

  % Spot checks of the module as Octave builds it; the full table of known
  % values is the kernel's C++ test.
  golden = {
    [0 0 0],             0x32233571   % 9.5e-9: corner 3 passes the radius test
    [12.25 -7.5 3.125],  0x3F33C0C4   % 0.70216012
    % Doubles nearest 0.1, 0.2, 0.3 round to the singles nearest.
    [0.1 0.2 0.3],       0x3F1D338D   % 0.61406785
  };
  for n = 1:rows(golden)
    [p, bits] = golden{n, :};
    check_single_bits(simplex(p(1), p(2), p(3)), bits, sprintf('simplex%s', mat2str(p)));
  end
  points = cell2mat(golden(:, 1));
  values = simplex(points(:, 1), points(:, 2), points(:, 3));
  for n = 1:rows(golden)
    check_single_bits(values(n), golden{n, 2}, sprintf('element %d of the batch', n));
  end

  % Rounding to single at the call: to nearest, ties to even, and beyond the
  % single range to an infinity of the same sign.
  check(typecast(single(0.1), 'uint32') == 0x3DCCCCCD, 'single(0.1)');
  check(simplex(0.1) == simplex(double(single(0.1))), '0.1 rounds to nearest');
  check(simplex(1 + 2^-24) == simplex(1), 'a tie rounds to even');
  check(simplex(1 + 2^-24) ~= simplex(1 + 2^-23), 'neighbours differ');
  check_single_bits(simplex(1e39), uint32(0), '1e39 becomes +inf');
  check_single_bits(simplex(0, -1e39), uint32(0), '-1e39 becomes -inf');
  check(isnan(simplex(1e39, NaN)), 'NaN stays NaN');

  % NaN in any coordinate gives NaN.
  check(all(isnan(simplex([NaN 0 0 NaN], [0 NaN 0 Inf], [0 0 NaN 0]))), 'NaN coordinates');
  % Infinite or far coordinates, with no NaN, give +0.
  x = [Inf -Inf 0 0 Inf 3e9 0];
  y = [0 0 Inf 0 -Inf 0 0];
  z = [0 0 0 -Inf 0 0 1e38];
  values = simplex(x, y, z);
  for n = 1:numel(values)
    check_single_bits(values(n), uint32(0), sprintf('far point %d', n));
  end

  % Every element is a value that single precision holds.
  x = linspace(-50, 50, 1001);
  values = simplex(x, 0.37 * x, -0.11 * x);
  check(all(double(single(values)) == values), 'single values');
catch err
  fprintf(2, 'test_simplex FAILED: %s\n', err.message);
  exit(1);
end
printf('test_simplex: all checks passed\n');
exit(0);
